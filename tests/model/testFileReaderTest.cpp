// Reading test files: what each item means, files of other writers and kinds, damaged files,
// and failing reads.

#include "failingFileSystem.h"
#include "mainUnit.h"
#include "modelTestSupport.h"
#include "testFile.h"
#include "testFileBytes.h"
#include "testFileStorage.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

const std::string kSignatureMessage =
    "Файл не является файлом Orvik,\n\rлибо его версия отличается от текущей (01).";

// Столица?\r\n(один)
const std::string kFirstQuestion = "\xD1\xF2\xEE\xEB\xE8\xF6\xE0?\r\n(\xEE\xE4\xE8\xED)";

// A small file with Cyrillic text, an empty question and a 255-byte variant.
TestFileBytes sampleFile(std::uint8_t shift = kTestFileShift) {
    // The option items "1" and "0" differ, so swapping them would show. The three questions have
    // two, no and one variants, which also covers a question directly followed by another.
    TestFileBytes file(shift);
    file.header("\xB9 3", "\xC3\xE5\xEE\xE3\xF0\xE0\xF4\xE8\xFF", "1", "0") // № 3, География
        .question(kFirstQuestion)
        .variant("\xCC\xEE\xF1\xEA\xE2\xE0", true, true) // Москва
        .variant("", false, false)
        .question("")
        .question("?")
        .variant(std::string(255, '\xE9'), false, true); // й × 255
    return file;
}

// The sample without its long text, for tests that read a file once per byte of it.
TestFileBytes smallFile() {
    TestFileBytes file(kTestFileShift);
    file.header("\xB9 3", "\xC3\xE5\xEE", "1", "0")
        .question(kFirstQuestion)
        .variant("\xCC\xEE\xF1\xEA\xE2\xE0", true, true)
        .variant("", false, false)
        .question("")
        .variant("?", false, true);
    return file;
}

std::string repeated(const std::string& text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) {
        result += text;
    }
    return result;
}

// In the brackets the first place shows Checked and the second Right, so "[ R]" is a right variant
// that is not ticked. CR and LF appear as escapes, which keeps each question on one line.
const std::string kSampleDescription = "Number: № 3\nTitle: География\nRandomUnits: 1\n"
                                       "RandomVariants: 0\nUnitCount: 3\n"
                                       "Question 1: Столица?\\r\\n(один)\n"
                                       "  [xR] Москва\n"
                                       "  [  ] \n"
                                       "Question 2: \n"
                                       "Question 3: ?\n"
                                       "  [ R] " +
                                       repeated("й", 255) + "\n";

// A test that already holds something, to see that a refused file leaves it alone.
void fillExisting(clsTestCase& test) {
    fillSampleTest(test);
    test.FileName = "keep.orvik";
}

// Most tests go through a real file and LoadFromFile(), by way of load(); those that need many
// parses or look only at the format call parseTestFile() on the bytes directly. Each test gets a
// new fixture and so an empty folder.
class TestFileReader : public ::testing::Test {
protected:
    ScratchFolder folder;

    // Loads bytes from a file into a test that already holds the sample test.
    TestFileResult load(const std::string& bytes, clsTestCase& test) {
        const std::string path = folder.path("файл.orvik");
        writeBytes(path, bytes);
        test.FileName = path;
        TestFileResult result;
        const bool loaded = test.LoadFromFile(&result);
        // The returned bool and the detailed result must agree on every load made through this
        // helper, whatever the test itself checks.
        EXPECT_EQ(loaded, result.succeeded());
        return result;
    }

    void expectRefusedAndUnchanged(const std::string& bytes, TestFileResult::Outcome outcome,
                                   const std::string& message) {
        clsTestCase test;
        fillExisting(test);
        // A second test filled in the same way serves as the picture of the state before the load.
        clsTestCase original;
        fillExisting(original);

        const TestFileResult result = load(bytes, test);
        EXPECT_EQ(result.outcome, outcome);
        EXPECT_EQ(readersMessage(result), message);
        // load() has set a new FileName on the test, so the reference takes it over; everything
        // else must still match by itself.
        original.FileName = test.FileName;
        EXPECT_EQ(describeTest(test), describeTest(original));
    }
};

TEST_F(TestFileReader, ReadsAHandWrittenFileWithoutAMessage) {
    clsTestCase test;
    const TestFileResult result = load(sampleFile().bytes, test);
    ASSERT_TRUE(result.succeeded());
    // The expected description has no file name, while load() has set one.
    test.FileName.clear();
    EXPECT_EQ(describeTest(test), kSampleDescription);
    EXPECT_TRUE(readersMessage(result).empty());
}

TEST_F(TestFileReader, FilesOfWritersWithAnyShiftOpen) {
    // The parser is not told the shift and has to find it from the file. Large shifts wrap within
    // a byte: 'O' is 0x4F, and with 0xCD it is stored as 0x1C. Length bytes are stored unshifted.
    for (const int shift : {0, 1, 0x80, 0xCD, 0xFF}) {
        SCOPED_TRACE(shift);
        clsTestCase test;
        ASSERT_EQ(parseTestFile(sampleFile(static_cast<std::uint8_t>(shift)).bytes, test),
                  ParseOutcome::Loaded);
        EXPECT_EQ(describeTest(test), kSampleDescription);
    }
}

TEST_F(TestFileReader, OptionItemsAreTrueOnlyWhenTheyAreOne) {
    struct Case {
        const char* randomUnits;
        const char* randomVariants;
        bool expectedUnits;
        bool expectedVariants;
    };
    // The whole item has to be "1": "11" and "1 " begin with it and still count as false. Cases
    // with two different values show that each option is read from its own item.
    const Case cases[] = {
        {"1", "1", true, true}, {"2", "0", false, false},   {"0", "2", false, false},
        {"", "", false, false}, {"11", "1 ", false, false}, {"1", "x", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.randomUnits) + "|" + c.randomVariants);
        TestFileBytes file(kTestFileShift);
        file.header("", "", c.randomUnits, c.randomVariants);
        clsTestCase test;
        test.Clear();
        ASSERT_EQ(parseTestFile(file.bytes, test), ParseOutcome::Loaded);
        EXPECT_EQ(test.RandomUnits, c.expectedUnits);
        EXPECT_EQ(test.RandomVariants, c.expectedVariants);
    }
}

TEST_F(TestFileReader, TagsAndFlagsAsWrittenByOtherWriters) {
    struct Case {
        const char* tag;
        const char* checked;
        const char* right;
        bool isQuestion;
        bool expectedChecked;
        bool expectedRight;
    };
    // Only the tag "0" starts a question; "7", the empty tag and "00" all give a variant. Checked
    // needs exactly "2" and Right exactly "4", so the row with "4" and "2" the other way round
    // sets neither, and "22" and "44" count as false.
    const Case cases[] = {
        {"0", "", "", true, false, false},    {"1", "2", "4", false, true, true},
        {"1", "3", "5", false, false, false}, {"1", "2", "5", false, true, false},
        {"1", "4", "2", false, false, false}, {"7", "2", "", false, true, false},
        {"", "22", "4", false, false, true},  {"00", "", "44", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + "|" + c.checked + "|" + c.right);
        TestFileBytes file(kTestFileShift);
        // A variant belongs to the question before it, so one has to come first.
        file.header("", "", "1", "1").question("Q");
        file.item(c.tag).item("T");
        // A question record ends after its text. Flag items written here would be read as the
        // start of the next record.
        if (!c.isQuestion) {
            file.item(c.checked).item(c.right);
        }
        clsTestCase test;
        ASSERT_EQ(parseTestFile(file.bytes, test), ParseOutcome::Loaded);
        if (c.isQuestion) {
            ASSERT_EQ(test.UnitCount, 2);
            EXPECT_EQ(test.Units[1]->Text, "T");
            continue;
        }
        ASSERT_EQ(test.UnitCount, 1);
        ASSERT_EQ(test.Units[0]->VariantCount, 1);
        const clsTestVariant& variant = *test.Units[0]->Variants[0];
        EXPECT_EQ(variant.Text, "T");
        EXPECT_EQ(variant.Checked, c.expectedChecked);
        EXPECT_EQ(variant.Right, c.expectedRight);
    }
}

TEST_F(TestFileReader, LoadingAppendsTheFilesQuestionsAfterTheTestsOwn) {
    clsTestCase test;
    test.Clear();
    test.AddUnit();
    test.Units[0]->Text = "свой 1";
    test.AddUnit();
    test.Units[1]->Text = "свой 2";
    test.Units[1]->AddVariant();
    // Kept to show after the load that the test's own question is still the same object, with its
    // variant, and not a rebuilt copy.
    const clsTestUnit* own = test.Units[1].get();

    TestFileBytes file(kTestFileShift);
    // Number, title and options are replaced by the file's, while its questions are added: 2 of
    // the test's own and 3 from the file make 5. The options "2" and "0" both read as false.
    file.header("5", "\xCD\xEE\xE2\xFB\xE9", "2", "0").question("a").question("b").question("c");
    ASSERT_TRUE(load(file.bytes, test).succeeded());
    EXPECT_EQ(test.FileName, folder.path("файл.orvik")) << "FileName is the caller's";
    EXPECT_EQ(test.Number, "5");
    EXPECT_EQ(test.Title, "Новый");
    EXPECT_FALSE(test.RandomUnits);
    EXPECT_FALSE(test.RandomVariants);
    // Stops the test here on a wrong count, before the loop below indexes five questions.
    ASSERT_EQ(test.UnitCount, 5);
    EXPECT_EQ(test.Units[1].get(), own);
    EXPECT_EQ(own->VariantCount, 1);
    const char* texts[] = {"свой 1", "свой 2", "a", "b", "c"};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(test.Units[k]->Text, texts[k]);
    }
}

TEST_F(TestFileReader, OtherKindsOfFileAndOtherVersionsGetTheSignatureMessage) {
    const std::string sample = sampleFile().bytes;
    std::string otherVersion = sample;
    // Byte 0 is the length and the 11 characters follow at 1 to 11, so index 11 is the last digit
    // of the version.
    otherVersion[11] = static_cast<char>('2' + kTestFileShift); // "OrvikFile02"
    std::string longerLength = sample;
    longerLength[0] = 12;
    // Besides other versions and spellings, the cases hold a signature one character short, an
    // empty file, plain text, the start of a PNG image and a good file behind a UTF-8 byte order
    // mark. The PNG bytes include zeros, so their length is given explicitly.
    const std::string cases[] = {
        otherVersion,
        longerLength,
        TestFileBytes(kTestFileShift).item("OrvikFile1").item("").bytes,
        TestFileBytes(kTestFileShift).item("orvikfile01").item("").bytes,
        TestFileBytes(0).item("OrvikFile01").bytes.substr(0, 11),
        "",
        "Просто текст\n",
        std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16),
        "\xEF\xBB\xBF" + sample,
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes.substr(0, 16)));
        expectRefusedAndUnchanged(bytes, TestFileResult::Outcome::NotATestFile, kSignatureMessage);
    }
}

TEST_F(TestFileReader, DamagedFilesAreRefusedWithAMessageAndChangeNothing) {
    TestFileBytes variantFirst(kTestFileShift);
    // Every item here is complete; only the order is wrong, as the variant has no question to
    // belong to.
    variantFirst.header("1", "", "1", "1").variant("x", true, true).question("y");
    TestFileBytes noOptions(kTestFileShift);
    noOptions.item("OrvikFile01").item("1").item("title");
    const std::string sample = sampleFile().bytes;
    // The item with length byte 5 has only 3 bytes after it. The last case is a bare signature:
    // enough to know the file as a test file, so it counts as damaged and not as another kind of
    // file.
    const std::string cases[] = {
        variantFirst.bytes,
        noOptions.bytes,
        sample.substr(0, sample.size() - 1),     // ends inside the last item
        sample + std::string(1, '\x05') + "abc", // an item longer than the file
        sample + TestFileBytes(kTestFileShift).item("1").item("x").bytes, // half a variant
        TestFileBytes(kTestFileShift).item("OrvikFile01").bytes,
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        expectRefusedAndUnchanged(bytes, TestFileResult::Outcome::Damaged,
                                  "Файл повреждён: его содержимое обрывается на середине или "
                                  "записано не по порядку. Тест из этого файла не загружен.");
    }
}

TEST_F(TestFileReader, EveryPrefixIsRefusedUnlessItEndsBetweenRecords) {
    const TestFileBytes sample = smallFile();
    clsTestCase original;
    fillExisting(original);
    const std::string originalDescription = describeTest(original);
    // The full length is left out. The sample has six records, the header among them, so five of
    // the prefixes end between records and load; the shortest of these has a header and no
    // questions.
    for (std::size_t length = 0; length < sample.bytes.size(); ++length) {
        SCOPED_TRACE(length);
        clsTestCase test;
        fillExisting(test);
        const ParseOutcome outcome = parseTestFile(sample.bytes.substr(0, length), test);
        const bool wholeRecords = std::find(sample.recordEnds.begin(), sample.recordEnds.end(),
                                            length) != sample.recordEnds.end();
        // A prefix of exactly kSignatureItemSize bytes has the whole signature and falls through
        // to Damaged, since the header record is not finished.
        if (length < kSignatureItemSize) {
            EXPECT_EQ(outcome, ParseOutcome::NotATestFile);
        } else if (wholeRecords) {
            EXPECT_EQ(outcome, ParseOutcome::Loaded);
        } else {
            EXPECT_EQ(outcome, ParseOutcome::Damaged);
        }
        if (outcome != ParseOutcome::Loaded) {
            EXPECT_EQ(describeTest(test), originalDescription);
        }
    }
}

TEST_F(TestFileReader, EverySingleByteChangeIsReadWholeOrRefusedWhole) {
    const std::string sample = smallFile().bytes;
    clsTestCase reference;
    ASSERT_EQ(parseTestFile(sample, reference), ParseOutcome::Loaded);
    // The first question's characters: after its tag item and its length byte.
    const std::size_t questionText = smallFile().recordEnds[0] + 2 + 1;
    clsTestCase original;
    fillExisting(original);
    const std::string originalDescription = describeTest(original);
    for (std::size_t position = 0; position < sample.size(); ++position) {
        for (int value = 0; value <= 0xFF; ++value) {
            // Writing the same value would leave the file unchanged, so each position gets 255
            // changes.
            if (static_cast<char>(value) == sample[position]) {
                continue;
            }
            std::string changed = sample;
            changed[position] = static_cast<char>(value);
            clsTestCase test;
            fillExisting(test);
            const ParseOutcome outcome = parseTestFile(changed, test);
            SCOPED_TRACE(testing::Message() << "byte " << position << " := " << value);
            const bool inQuestionText =
                position >= questionText && position < questionText + kFirstQuestion.size();
            // One shift applies to all 11 characters, so changing a single one cannot turn the
            // signature into that of a writer with another shift.
            if (position < kSignatureItemSize) {
                ASSERT_EQ(outcome, ParseOutcome::NotATestFile);
            }
            if (inQuestionText) {
                ASSERT_EQ(outcome, ParseOutcome::Loaded) << "a changed character is only that";
            }
            // Outside the signature and the question's text both outcomes are possible: a changed
            // title character still loads, while a changed length byte may make the items run past
            // the end. Refused files must leave no trace.
            if (outcome != ParseOutcome::Loaded) {
                ASSERT_EQ(describeTest(test), originalDescription);
                continue;
            }
            // Loaded questions are added to the existing ones, so a count below the original would
            // mean that some of those were lost.
            ASSERT_GE(test.UnitCount, original.UnitCount);
            if (inQuestionText) {
                ASSERT_EQ(test.UnitCount, original.UnitCount + reference.UnitCount);
                // The first question from the file stands right after the test's own, at index
                // original.UnitCount. Its text must show the change, while the file's last variant
                // must not.
                ASSERT_NE(test.Units[original.UnitCount]->Text, reference.Units[0]->Text);
                ASSERT_EQ(test.Units.back()->Variants.back()->Text,
                          reference.Units.back()->Variants.back()->Text);
            }
        }
    }
}

// A valid file of exactly size bytes: questions of the longest text, the last ones shorter.
std::string validFileOfSize(std::size_t size) {
    // The size must be at least 21 bytes, 18 for this header and 3 for an empty question; below
    // that the unsigned subtractions wrap round.
    TestFileBytes file(kTestFileShift);
    file.header("", "", "1", "1");
    const std::string fullRecord =
        TestFileBytes(kTestFileShift).question(std::string(255, 'a')).bytes;
    // A full record takes 258 bytes: 2 for the tag, 1 for the length and 255 of text. Stopping at
    // 261 or fewer leaves at least 4 bytes for large sizes, so there is always room for a last
    // question.
    while (size - file.bytes.size() > fullRecord.size() + 3) {
        file.bytes += fullRecord;
    }
    std::size_t left = size - file.bytes.size();
    // With 259 to 261 bytes left, one question is too short to fill them, so two share them: of
    // 261, the first takes 130 with 127 characters and the second 131 with 128.
    if (left > fullRecord.size()) {
        file.question(std::string(left / 2 - 3, 'b'));
        left = size - file.bytes.size();
    }
    file.question(std::string(left - 3, 'c'));
    return file.bytes;
}

TEST_F(TestFileReader, FilesUpTo16MiBOpenAndLargerOnesAreRefusedWithAMessage) {
    const std::string largest = validFileOfSize(kMaxTestFileSize);
    // Ties the constant to the 16 MB named in the message, so that changing one without the other
    // is noticed.
    ASSERT_EQ(largest.size(), 16u * 1024 * 1024);
    clsTestCase test;
    EXPECT_TRUE(load(largest, test).succeeded());
    // After the 18-byte header, 65027 full records leave 232 bytes for one more question, 65028 in
    // all.
    EXPECT_GT(test.UnitCount, 60000);

    // One byte more, and still a well-formed file, so its size is the only reason to refuse it.
    expectRefusedAndUnchanged(validFileOfSize(kMaxTestFileSize + 1),
                              TestFileResult::Outcome::TooLarge,
                              "Файл слишком велик для файла теста (больше 16 МБ). "
                              "Тест из этого файла не загружен.");
}

TEST_F(TestFileReader, AMissingFileIsToldFromAMissingFolder) {
    // In the first case the folder exists and only the file is missing; in the second the folder
    // is missing as well, which has to give a different kind of error.
    const std::pair<std::string, SystemError::Kind> cases[] = {
        {folder.path("missing.orvik"), SystemError::Kind::FileNotFound},
        {folder.path("missing/t.orvik"), SystemError::Kind::NotFound},
    };
    for (const auto& [path, kind] : cases) {
        SCOPED_TRACE(path);
        clsTestCase test;
        test.FileName = path;
        TestFileResult result;
        EXPECT_FALSE(test.LoadFromFile(&result));
        EXPECT_EQ(result.outcome, TestFileResult::Outcome::CannotRead);
        // An assertion and not an expectation, because the next line reads through the optional.
        ASSERT_TRUE(result.systemError);
        EXPECT_EQ(result.systemError->kind, kind);
    }
}

TEST_F(TestFileReader, EachFailingFileSystemCallFailsTheLoadAndChangesNothing) {
    const std::string path = folder.path("t.orvik");
    writeBytes(path, sampleFile().bytes);
    clsTestCase original;
    fillExisting(original);
    original.FileName = path;
    // Each round lets a later file system call fail. The loop has no fixed end, so it also covers
    // calls added to loading later on.
    for (int failing = 1;; ++failing) {
        SCOPED_TRACE(failing);
        clsTestCase test;
        fillExisting(test);
        test.FileName = path;
        FailingFileSystem fileSystem(failing);
        // Goes to the storage directly, because LoadFromFile() takes no file system to put in
        // place of the real one.
        const TestFileResult result = TestFileStorage(fileSystem).load(test);
        // The load finished before reaching the call that was to fail, so every call has had its
        // turn. This undisturbed load must succeed, which also shows that the earlier rounds
        // failed only because of the error put in.
        if (!fileSystem.failed()) {
            EXPECT_TRUE(result.succeeded());
            break;
        }
        EXPECT_EQ(result.outcome, TestFileResult::Outcome::CannotRead);
        ASSERT_TRUE(result.systemError);
        EXPECT_EQ(result.systemError->kind, SystemError::Kind::DeviceError);
        EXPECT_EQ(describeTest(test), describeTest(original));
    }
}

} // namespace
