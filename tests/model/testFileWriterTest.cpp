// The bytes SaveToFile writes, and the texts it refuses to write.

#include "mainUnit.h"
#include "modelTestSupport.h"
#include "testFile.h"
#include "testFileBytes.h"

#include <gtest/gtest.h>

namespace {

// Repeats a whole string, because a Cyrillic letter takes two bytes in UTF-8 and the std::string
// constructor can repeat only a single char.
std::string repeated(const std::string& text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) {
        result += text;
    }
    return result;
}

class TestFileWriter : public ::testing::Test {
protected:
    ScratchFolder folder;
    clsTestCase test;

    // Returns the file's content even if the save fails, as EXPECT_TRUE doesn't stop the test; the
    // comparison in the caller then fails as well.
    std::string saved() {
        test.FileName = folder.path("тест.orvik");
        EXPECT_TRUE(test.SaveToFile());
        return readBytes(test.FileName);
    }
};

TEST_F(TestFileWriter, EmptyTestIsExactlyFiveItemsWithTheFixedShift) {
    // With both flags false the last two items are "2" and "0"; with both true, the next test
    // expects "1" and "1". Only characters are shifted, not the length bytes, so "2" is written as
    // 01 65, from 0x32 + 0x33. The string is built with its length of 18 because it holds zero
    // bytes, at which a plain literal would end.
    test.RandomUnits = false;
    test.RandomVariants = false;
    // Signature, empty number, empty title, "2", "0": each character plus 0x33.
    const std::string expected("\x0B\x82\xA5\xA9\x9C\x9E\x79\x9C\x9F\x98\x63\x64"
                               "\x00\x00\x01\x65\x01\x63",
                               18);
    EXPECT_EQ(saved(), expected);
}

TEST_F(TestFileWriter, QuestionsAndVariantsAreWrittenInOrderWithTheTickAsBothFlags) {
    test.Number = "№ 7";
    test.Title = "Тест";
    test.RandomUnits = true;
    test.RandomVariants = true;
    test.AddUnit();
    test.Units[0]->Text = "Где?\r\n";
    test.Units[0]->AddVariant();
    test.Units[0]->Variants[0]->Text = "Тут";
    test.Units[0]->Variants[0]->Checked = true;
    test.Units[0]->AddVariant();
    test.Units[0]->Variants[1]->Right = true; // not ticked: saved as wrong
    test.AddUnit();                           // empty text, no variants
    test.AddUnit();
    test.Units[2]->Text = repeated("я", 255);
    test.Units[2]->AddVariant();
    test.Units[2]->Variants[0]->Text = "Ёж";
    test.Units[2]->Variants[0]->Checked = true;

    // The texts are UTF-8 in memory and Windows-1251 in the file: the title shrinks from 8 bytes
    // to the 4 given here, and 255 letters of two bytes each become 255 bytes of 0xFF.
    TestFileBytes expected(kTestFileShift);
    expected.header("\xB9 7", "\xD2\xE5\xF1\xF2", "1", "1")
        .question("\xC3\xE4\xE5?\r\n")
        .variant("\xD2\xF3\xF2", true, true)
        .variant("", false, false)
        .question("")
        .question(std::string(255, '\xFF'))
        .variant("\xA8\xE6", true, true);
    EXPECT_EQ(saved(), expected.bytes);
    // Saving also changes the test in memory. The first variant was ticked but not marked right
    // and becomes right; the second was marked right without a tick and loses the mark.
    EXPECT_TRUE(test.Units[0]->Variants[0]->Right);
    EXPECT_FALSE(test.Units[0]->Variants[1]->Right) << "Right follows the tick on saving";
}

TEST_F(TestFileWriter, TextsTheFileCannotHoldAreReportedAndNothingIsWritten) {
    using Place = UnstorableText::Place;
    using Reason = UnstorableText::Reason;
    struct Case {
        const char* name;
        // Runs on a freshly filled sample, which must have at least three questions, with three
        // variants in the first and two in the second.
        std::function<void(clsTestCase&)> spoil;
        Place place;
        // Questions and variants count from 1, and 0 means that the problem lies outside any
        // question or variant.
        std::int32_t question;
        std::int32_t variant;
        Reason reason;
        std::string character;
    };
    // The character is empty when the length is the problem. The malformed text ends in the first
    // byte of a two-byte sequence, which can't be shown as it is, so U+FFFD is reported in its
    // place.
    const Case cases[] = {
        {"number", [](clsTestCase& t) { t.Number = "Nr. ä"; }, Place::Number, 0, 0,
         Reason::NoByteForCharacter, "ä"},
        {"title", [](clsTestCase& t) { t.Title = repeated("я", 256); }, Place::Title, 0, 0,
         Reason::LongerThan255Bytes, ""},
        {"question", [](clsTestCase& t) { t.Units[1]->Text = "Что значит 日?"; }, Place::Question,
         2, 0, Reason::NoByteForCharacter, "日"},
        {"variant", [](clsTestCase& t) { t.Units[1]->Variants[1]->Text = repeated("a", 256); },
         Place::Variant, 2, 2, Reason::LongerThan255Bytes, ""},
        {"malformed", [](clsTestCase& t) { t.Units[0]->Variants[2]->Text = "Кит\xD0"; },
         Place::Variant, 1, 3, Reason::NoByteForCharacter, "\uFFFD"},
        {"first in file order",
         [](clsTestCase& t) {
             // The question is spoilt too, but the title comes earlier in the file and is the one
             // reported. The title has two faults, an unstorable letter and 301 characters, and
             // the letter is named first.
             t.Units[2]->Text = "🙂";
             t.Title = "ä" + repeated("я", 300);
         },
         Place::Title, 0, 0, Reason::NoByteForCharacter, "ä"},
    };
    const std::string oldFile = folder.path("old.orvik");
    writeBytes(oldFile, "the old file");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clsTestCase spoilt;
        fillSampleTest(spoilt);
        EXPECT_FALSE(spoilt.FindUnstorableText().has_value());
        c.spoil(spoilt);

        const std::optional<UnstorableText> problem = spoilt.FindUnstorableText();
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(problem->place, c.place);
        EXPECT_EQ(problem->question, c.question);
        EXPECT_EQ(problem->variant, c.variant);
        EXPECT_EQ(problem->reason, c.reason);
        EXPECT_EQ(problem->character, c.character);

        // Both kinds of target are tried: an existing file must keep its bytes, and a missing one
        // must not be created.
        spoilt.FileName = oldFile;
        EXPECT_FALSE(spoilt.SaveToFile());
        EXPECT_EQ(readBytes(oldFile), "the old file");
        spoilt.FileName = folder.path("new.orvik");
        EXPECT_FALSE(spoilt.SaveToFile());
        EXPECT_EQ(folder.names(), std::set<std::string>{"old.orvik"});
    }
}

TEST_F(TestFileWriter, TheLongestStorableTextIs255Windows1251Bytes) {
    fillSampleTest(test);
    // An empty number takes just its length byte, so the title's length byte follows directly:
    // after the signature come 00 and then FF, which is 255.
    test.Number.clear();
    test.Title = repeated("я", 255); // 510 bytes of UTF-8
    test.Units[0]->Variants[0]->Text = repeated("b", 255);
    EXPECT_FALSE(test.FindUnstorableText().has_value());
    const std::string bytes = saved();
    EXPECT_EQ(bytes.substr(kSignatureItemSize, 2), std::string("\x00\xFF", 2));
}

} // namespace
