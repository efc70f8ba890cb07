// Saving never loses the old file: whatever fails, the old file is there byte for byte and no
// temporary file is left behind.

#include "fileSystem.h"
#include "mainUnit.h"
#include "modelTestSupport.h"
#include "testFile.h"
#include "testFileBytes.h"

#include <csignal>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct stat statusOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status;
}

class TestFileSave : public ::testing::Test {
protected:
    ScratchFolder folder;
    clsTestCase test;
    std::string oldBytes;
    std::string newBytes;

    void SetUp() override {
        TestFileBytes old(kTestFileShift);
        old.header("1", "old", "1", "1").question("old question").variant("old", true, true);
        oldBytes = old.bytes;
        fillSampleTest(test);
        newBytes = encodeTestFile(test).value();
    }

    std::string writeOldFile(const std::string& name = "тест.orvik") {
        const std::string path = folder.path(name);
        writeBytes(path, oldBytes);
        test.FileName = path;
        return path;
    }
};

TEST_F(TestFileSave, ReplacesTheFileAndKeepsItsPermissions) {
    const std::string path = writeOldFile();
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(test.SaveToFile());
    EXPECT_EQ(readBytes(path), newBytes);
    EXPECT_EQ(statusOf(path).st_mode & 07777, 0640u);
    EXPECT_EQ(folder.names(), std::set<std::string>{"тест.orvik"});
}

TEST_F(TestFileSave, RootKeepsTheOwnerOfTheFileItReplaces) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    const std::string path = writeOldFile();
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    ASSERT_EQ(::chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    ASSERT_TRUE(test.SaveToFile());
    EXPECT_EQ(statusOf(path).st_uid, nobody->pw_uid);
    EXPECT_EQ(statusOf(path).st_gid, nobody->pw_gid);
}

TEST_F(TestFileSave, SymbolicLinksAreFollowedAndStayLinks) {
    ASSERT_EQ(::mkdir(folder.path("real").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(folder.path("links").c_str(), 0755), 0);
    writeBytes(folder.path("real/тест.orvik"), oldBytes);
    ASSERT_EQ(::symlink("../real/тест.orvik", folder.path("links/first").c_str()), 0);
    ASSERT_EQ(::symlink(folder.path("links/first").c_str(), folder.path("links/second").c_str()),
              0);
    ASSERT_EQ(::symlink("../real/new.orvik", folder.path("links/dangling").c_str()), 0);

    test.FileName = folder.path("links/second");
    ASSERT_TRUE(test.SaveToFile());
    test.FileName = folder.path("links/dangling");
    ASSERT_TRUE(test.SaveToFile());

    EXPECT_EQ(readBytes(folder.path("real/тест.orvik")), newBytes);
    EXPECT_EQ(readBytes(folder.path("real/new.orvik")), newBytes);
    for (const char* link : {"links/first", "links/second", "links/dangling"}) {
        EXPECT_TRUE(S_ISLNK(statusOf(folder.path(link)).st_mode)) << link;
    }
    EXPECT_EQ(folder.names("real"), (std::set<std::string>{"new.orvik", "тест.orvik"}));
    EXPECT_EQ(folder.names("links"), (std::set<std::string>{"dangling", "first", "second"}));
}

TEST_F(TestFileSave, TargetsThatCannotBeWrittenFailAndLeaveTheFolderAsItWas) {
    ASSERT_EQ(::mkdir(folder.path("folder.orvik").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo(folder.path("pipe.orvik").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("nowhere/t.orvik", folder.path("link-to-nowhere").c_str()), 0);
    const std::set<std::string> before = folder.names();
    const std::string targets[] = {folder.path("missing/t.orvik"), folder.path("folder.orvik"),
                                   folder.path("pipe.orvik"), folder.path("link-to-nowhere"), ""};
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        test.FileName = target;
        EXPECT_FALSE(test.SaveToFile());
        EXPECT_EQ(folder.names(), before);
        EXPECT_TRUE(folder.names("folder.orvik").empty());
        EXPECT_TRUE(S_ISFIFO(statusOf(folder.path("pipe.orvik")).st_mode));
    }
}

TEST_F(TestFileSave, AFullFileSizeLimitLeavesTheOldFile) {
    const std::string path = writeOldFile();
    const int result = runInChild([&] {
        // The limit makes write fail with EFBIG part-way, instead of killing the process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{40, 40};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            return 3;
        }
        return test.SaveToFile() ? 1 : 0;
    });
    ASSERT_GT(newBytes.size(), 40u);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(readBytes(path), oldBytes);
    EXPECT_EQ(folder.names(), std::set<std::string>{"тест.orvik"});
}

// Fails each file-system call of a save in turn, until the save gets through.
void failEachCallInTurn(clsTestCase& test, const ScratchFolder& folder,
                        const std::optional<std::string>& oldBytes, const std::string& newBytes) {
    int calls = 0;
    {
        const FileSystemFault counting(0);
        ASSERT_TRUE(test.SaveToFile());
        calls = counting.callsMade();
    }
    const std::string name = "тест.orvik";
    for (int failing = 1;; ++failing) {
        SCOPED_TRACE(testing::Message() << "call " << failing << " of " << calls << " fails");
        if (oldBytes) {
            writeBytes(folder.path(name), *oldBytes);
        } else {
            ::unlink(folder.path(name).c_str());
        }
        const FileSystemFault fault(failing);
        const bool saved = test.SaveToFile();
        if (!fault.failed()) {
            EXPECT_TRUE(saved);
            EXPECT_EQ(failing, calls + 1);
            EXPECT_EQ(readBytes(folder.path(name)), newBytes);
            break;
        }
        EXPECT_FALSE(saved);
        // Only the last call, which makes the replacement durable, comes after the new file
        // has taken the old one's place.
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

TEST_F(TestFileSave, EachFailingCallLeavesTheOldFileAndNoTemporaryFile) {
    writeOldFile();
    failEachCallInTurn(test, folder, oldBytes, newBytes);
}

TEST_F(TestFileSave, EachFailingCallOfANewFileLeavesNoFile) {
    test.FileName = folder.path("тест.orvik");
    failEachCallInTurn(test, folder, std::nullopt, newBytes);
}

TEST_F(TestFileSave, WithoutPermissionTheOldFileStays) {
    struct Case {
        const char* name;
        mode_t folderMode;
        mode_t fileMode;
        bool saves;
    };
    const Case cases[] = {
        {"read-only folder", 0555, 0666, false},
        {"read-only file", 0777, 0444, false},
        {"writable file and folder", 0777, 0646, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string sub = folder.path(c.name);
        ASSERT_EQ(::mkdir(sub.c_str(), 0755), 0);
        const std::string path = sub + "/тест.orvik";
        writeBytes(path, oldBytes);
        ASSERT_EQ(::chmod(path.c_str(), c.fileMode), 0);
        ASSERT_EQ(::chmod(sub.c_str(), c.folderMode), 0);
        test.FileName = path;

        const int result = runUnprivileged([&] { return test.SaveToFile() ? 1 : 0; });
        ASSERT_NE(result, kCouldNotDropPrivileges);
        EXPECT_EQ(result, c.saves ? 1 : 0);
        EXPECT_EQ(readBytes(path), c.saves ? newBytes : oldBytes);
        EXPECT_EQ(statusOf(path).st_mode & 07777, c.fileMode);
        EXPECT_EQ(folder.names(c.name), std::set<std::string>{"тест.orvik"});
    }
}

} // namespace
