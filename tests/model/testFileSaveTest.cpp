// Saving never loses the old file: whatever fails, the old file is there byte for byte and no
// temporary file is left behind.

#include "failingFileSystem.h"
#include "mainUnit.h"
#include "modelTestSupport.h"
#include "temporaryName.h"
#include "testFile.h"
#include "testFileSaveFixture.h"
#include "testFileStorage.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

TEST_F(TestFileSave, ReplacesTheFileAndLeavesNothingElse) {
    const std::string path = writeOldFile();
    TestFileResult result;
    ASSERT_TRUE(test.SaveToFile(&result));
    EXPECT_TRUE(result.succeeded());
    EXPECT_EQ(readBytes(path), newBytes);
    EXPECT_EQ(folder.names(), std::set<std::string>{"тест.orvik"});
}

TEST_F(TestFileSave, AMissingFolderFailsWithItsReason) {
    test.FileName = folder.path("missing/тест.orvik");
    TestFileResult result;
    EXPECT_FALSE(test.SaveToFile(&result));
    EXPECT_EQ(result.outcome, TestFileResult::Outcome::CannotWrite);
    ASSERT_TRUE(result.systemError);
    EXPECT_EQ(result.systemError->kind, SystemError::Kind::NotFound);
    // The save must not create the missing folder either.
    EXPECT_TRUE(folder.names().empty());
}

TEST_F(TestFileSave, AnUnstorableTextIsTheReasonAndNothingIsWritten) {
    const std::string path = writeOldFile();
    // Windows-1251 has no byte for this letter. The result counts from 1, so Units[1] and
    // Variants[0] are reported as question 2 and variant 1.
    test.Units[1]->Variants[0]->Text = "π";
    TestFileResult result;
    EXPECT_FALSE(test.SaveToFile(&result));
    EXPECT_EQ(result.outcome, TestFileResult::Outcome::Unstorable);
    ASSERT_TRUE(result.unstorable);
    EXPECT_EQ(result.unstorable->place, UnstorableText::Place::Variant);
    EXPECT_EQ(result.unstorable->question, 2);
    EXPECT_EQ(result.unstorable->variant, 1);
    EXPECT_FALSE(result.systemError);
    EXPECT_EQ(readBytes(path), oldBytes);
}

TEST_F(TestFileSave, AStaleTemporaryOfADeadProcessOnThisHostIsRemovedByTheNextSave) {
    const std::string path = writeOldFile();
    const TemporaryOwner self = systemFileSystem().currentOwner();
    // No system gives a process this id (Linux stops at 2^22, Windows ids are multiples of 4).
    constexpr std::uint32_t kNeverAProcess = 0x7FFFFFFE;
    // Only this file meets both conditions for removal: it names this host, and its process is not
    // running.
    const std::string dead =
        temporaryNameFor(path, {self.host, kNeverAProcess}, 0, kBackslashSeparates);
    // This process's own: it runs.
    const std::string live = temporaryNameFor(path, self, 0, kBackslashSeparates);
    // The process id is the same as above, but whether it runs on another host can't be told from
    // here, so the file has to stay.
    const std::string otherHost =
        temporaryNameFor(path, {self.host + "-other", kNeverAProcess}, 0, kBackslashSeparates);
    // The first lookalike shares only this prefix, and the second differs from a real temporary
    // name in its last character alone. Matching by prefix would delete both, though they may be
    // the user's files.
    const std::string prefix = temporaryNamePrefix(path, kBackslashSeparates);
    // Names that begin alike but are not of the form.
    const std::string lookalikes[] = {
        folder.path(prefix + "notatemporary"),
        dead.substr(0, dead.size() - 1) + "_",
    };
    for (const std::string& file : {dead, live, otherHost}) {
        writeBytes(file, "left by a save");
    }
    for (const std::string& file : lookalikes) {
        writeBytes(file, "the user's");
    }

    FailingFileSystem fileSystem;
    // Makes the save use a named temporary file of its own. The file called live already carries
    // this process's id, so the save also has to pick a name that doesn't overwrite it.
    fileSystem.withoutUnnamedFiles = true;
    ASSERT_TRUE(TestFileStorage(fileSystem).save(test).succeeded());
    EXPECT_EQ(folder.names().count(splitPath(dead, kBackslashSeparates).name), 0u);
    EXPECT_EQ(readBytes(path), newBytes);
    for (const std::string& file : {live, otherHost}) {
        EXPECT_EQ(readBytes(file), "left by a save") << file;
    }
    for (const std::string& file : lookalikes) {
        EXPECT_EQ(readBytes(file), "the user's") << file;
    }
}

// A test whose file takes exactly size bytes: questions of up to 255 letters that take two bytes
// each in memory and one in the file.
clsTestCase testOfFileSize(std::uint64_t size) {
    clsTestCase test;
    test.Clear();
    constexpr std::uint64_t kQuestion = 3; // tag item and the text's length byte
    // The size must equal that of the empty test or exceed it by at least 3, the cost of an empty
    // question. Anything less would wrap around in the unsigned arithmetic here or in the loop.
    std::uint64_t remaining = size - testFileSize(test);
    std::string longest;
    for (int i = 0; i < 255; ++i) {
        longest += "ж";
    }
    // With 258 bytes remaining, one question of 255 letters uses them all. With 259, a full
    // question would leave 1 byte, which no question fits, so it takes 259 - 6 = 253 letters and
    // leaves 3 for an empty one.
    while (remaining > 0) {
        // Never leaves less than an empty question takes.
        const std::uint64_t letters = remaining <= kQuestion + 255
                                          ? remaining - kQuestion
                                          : std::min<std::uint64_t>(255, remaining - 2 * kQuestion);
        test.AddUnit();
        // The letter takes two bytes in UTF-8, so cutting at an even offset doesn't split one.
        test.Units.back()->Text = longest.substr(0, 2 * letters);
        remaining -= kQuestion + letters;
    }
    return test;
}

TEST_F(TestFileSave, ATestIsSavedOnlyIfTheReaderWillTakeItsFile) {
    clsTestCase sample;
    fillSampleTest(sample);
    // The size is computed without encoding, so it is first checked against the real encoder; the
    // limit tests below build on it.
    EXPECT_EQ(testFileSize(sample), encodeTestFile(sample)->size());

    const std::string path = writeOldFile();
    // Exactly the limit must pass on both sides: the save accepts it and the reader loads it
    // again.
    clsTestCase largest = testOfFileSize(kMaxTestFileSize);
    largest.FileName = path;
    ASSERT_TRUE(largest.SaveToFile());
    EXPECT_EQ(readBytes(path).size(), kMaxTestFileSize);
    clsTestCase loaded;
    loaded.FileName = path;
    EXPECT_TRUE(loaded.LoadFromFile());
    EXPECT_EQ(loaded.UnitCount, largest.UnitCount);

    // Puts the old bytes back, since the save of the largest test has just replaced them.
    writeOldFile();
    clsTestCase tooLarge = testOfFileSize(kMaxTestFileSize + 1);
    tooLarge.FileName = path;
    FailingFileSystem fileSystem;
    const TestFileResult result = TestFileStorage(fileSystem).save(tooLarge);
    EXPECT_EQ(result.outcome, TestFileResult::Outcome::TooLargeToSave);
    EXPECT_EQ(result.fileSize, kMaxTestFileSize + 1);
    EXPECT_FALSE(result.systemError);
    // The size is refused before the file system is touched at all, so there is nothing to clean
    // up.
    EXPECT_EQ(fileSystem.callsMade(), 0);
    EXPECT_EQ(readBytes(path), oldBytes);
}

// Fails each file-system call of a save in turn, until the save gets through.
void failEachCallInTurn(clsTestCase& test, const ScratchFolder& folder,
                        const std::optional<std::string>& oldBytes, const std::string& newBytes,
                        bool withoutUnnamedFiles) {
    // A first save with no failure counts the calls and notes their names, so callNames[0] belongs
    // to call 1. It must start from the same state as the rounds below, with or without an old
    // file, because replacing and creating may take different calls. The test's FileName must
    // already point to the name used below.
    int calls = 0;
    std::vector<std::string> callNames;
    {
        FailingFileSystem counting;
        counting.withoutUnnamedFiles = withoutUnnamedFiles;
        counting.beforeEachCall = [&](std::string_view call) { callNames.emplace_back(call); };
        ASSERT_TRUE(TestFileStorage(counting).save(test).succeeded());
        calls = counting.callsMade();
    }
    const std::string name = "тест.orvik";
    for (int failing = 1;; ++failing) {
        SCOPED_TRACE(testing::Message() << "call " << failing << " of " << calls << " fails");
        // Each round starts afresh, since the counting save and any round that got through have
        // left the new file in place.
        if (oldBytes) {
            writeBytes(folder.path(name), *oldBytes);
        } else if (folder.names().count(name) > 0) {
            systemFileSystem().removeFile(folder.path(name));
        }
        FailingFileSystem fileSystem(failing);
        fileSystem.withoutUnnamedFiles = withoutUnnamedFiles;
        const TestFileResult result = TestFileStorage(fileSystem).save(test);
        // Once the number is beyond the last call, nothing fails and the loop ends. If a save
        // makes 7 calls, rounds 1 to 7 each fail one and round 8 gets through, so failing must
        // then be calls + 1.
        if (!fileSystem.failed()) {
            EXPECT_TRUE(result.succeeded());
            EXPECT_EQ(failing, calls + 1);
            EXPECT_EQ(readBytes(folder.path(name)), newBytes);
            break;
        }
        // Looking for what killed saves left behind is no part of the save.
        if (callNames[static_cast<std::size_t>(failing - 1)] == "namesInFolderOf") {
            EXPECT_TRUE(result.succeeded());
            EXPECT_EQ(readBytes(folder.path(name)), newBytes);
            EXPECT_EQ(folder.names(), std::set<std::string>{name});
            continue;
        }
        EXPECT_EQ(result.outcome, TestFileResult::Outcome::CannotWrite);
        ASSERT_TRUE(result.systemError);
        EXPECT_EQ(result.systemError->kind, SystemError::Kind::DeviceError);
        // Only the last call, which makes the replacement durable, comes after the new file
        // has taken the old one's place.
        EXPECT_EQ(result.replacedAnyway, failing == calls);
        // By the last call the replacement has happened, so the save reports an error although the
        // new bytes are in place. In every earlier round that reaches this point, the folder must
        // look as it did before the save.
        if (failing == calls) {
            EXPECT_EQ(readBytes(folder.path(name)), newBytes);
            EXPECT_EQ(folder.names(), std::set<std::string>{name});
        } else if (oldBytes) {
            EXPECT_EQ(readBytes(folder.path(name)), *oldBytes);
            EXPECT_EQ(folder.names(), std::set<std::string>{name});
        } else {
            EXPECT_TRUE(folder.names().empty());
        }
    }
}

struct CountdownCase {
    // Becomes part of the gtest name, so it must be unique and hold only letters and digits.
    const char* name;
    bool oldFile;
    bool withoutUnnamedFiles;
};

class SaveCountdown : public TestFileSave, public testing::WithParamInterface<CountdownCase> {};

TEST_P(SaveCountdown, EachFailingCallLeavesTheOldFileAndNoTemporaryFile) {
    // Left empty when there is no old file, which tells the helper to delete the target before
    // each round instead of restoring it.
    std::optional<std::string> old;
    if (GetParam().oldFile) {
        writeOldFile();
        old = oldBytes;
    } else {
        test.FileName = folder.path("тест.orvik");
    }
    failEachCallInTurn(test, folder, old, newBytes, GetParam().withoutUnnamedFiles);
}

const CountdownCase countdownCases[] = {
    {"Replacing", true, false},
    {"New", false, false},
    {"ReplacingWithoutUnnamedFiles", true, true},
    {"NewWithoutUnnamedFiles", false, true},
};

INSTANTIATE_TEST_SUITE_P(Saves, SaveCountdown, testing::ValuesIn(countdownCases),
                         [](const testing::TestParamInfo<CountdownCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
