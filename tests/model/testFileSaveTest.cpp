// Saving never loses the old file: whatever fails, the old file is there byte for byte and no
// temporary file is left behind.

#include "failingFileSystem.h"
#include "mainUnit.h"
#include "modelTestSupport.h"
#include "testFile.h"
#include "testFileSaveFixture.h"
#include "testFileStorage.h"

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
    EXPECT_TRUE(folder.names().empty());
}

TEST_F(TestFileSave, AnUnstorableTextIsTheReasonAndNothingIsWritten) {
    const std::string path = writeOldFile();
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

// Fails each file-system call of a save in turn, until the save gets through.
void failEachCallInTurn(clsTestCase& test, const ScratchFolder& folder,
                        const std::optional<std::string>& oldBytes, const std::string& newBytes,
                        bool withoutUnnamedFiles) {
    int calls = 0;
    {
        FailingFileSystem counting;
        counting.withoutUnnamedFiles = withoutUnnamedFiles;
        ASSERT_TRUE(TestFileStorage(counting).save(test).succeeded());
        calls = counting.callsMade();
    }
    const std::string name = "тест.orvik";
    for (int failing = 1;; ++failing) {
        SCOPED_TRACE(testing::Message() << "call " << failing << " of " << calls << " fails");
        if (oldBytes) {
            writeBytes(folder.path(name), *oldBytes);
        } else if (folder.names().count(name) > 0) {
            systemFileSystem().removeFile(folder.path(name));
        }
        FailingFileSystem fileSystem(failing);
        fileSystem.withoutUnnamedFiles = withoutUnnamedFiles;
        const TestFileResult result = TestFileStorage(fileSystem).save(test);
        if (!fileSystem.failed()) {
            EXPECT_TRUE(result.succeeded());
            EXPECT_EQ(failing, calls + 1);
            EXPECT_EQ(readBytes(folder.path(name)), newBytes);
            break;
        }
        EXPECT_EQ(result.outcome, TestFileResult::Outcome::CannotWrite);
        ASSERT_TRUE(result.systemError);
        EXPECT_EQ(result.systemError->kind, SystemError::Kind::DeviceError);
        // Only the last call, which makes the replacement durable, comes after the new file
        // has taken the old one's place.
        EXPECT_EQ(result.replacedAnyway, failing == calls);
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
    const char* name;
    bool oldFile;
    bool withoutUnnamedFiles;
};

class SaveCountdown : public TestFileSave, public testing::WithParamInterface<CountdownCase> {};

TEST_P(SaveCountdown, EachFailingCallLeavesTheOldFileAndNoTemporaryFile) {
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
