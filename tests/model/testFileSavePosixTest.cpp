// Saving on POSIX systems: owner, permissions and links of the file replaced, targets that are
// not files, the new file's access while it is written, a kill in the middle, and long paths.

#include "childProcess.h"
#include "failingFileSystem.h"
#include "mainUnit.h"
#include "modelTestSupport.h"
#include "temporaryName.h"
#include "testFile.h"
#include "testFileSaveFixture.h"
#include "testFileStorage.h"

#include <csignal>
#include <gtest/gtest.h>
#include <map>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Uses lstat, not stat, so that a symbolic link is reported as a link and not as the file it leads
// to; the S_ISLNK checks depend on this. If the call fails, the test is marked as failed and goes
// on with a zeroed status.
struct stat statusOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status;
}

// Sets the umask for the life of the object.
class ScopedUmask {
public:
    // umask returns the mask it replaces, so one call both sets the new mask and gets the old one
    // for the destructor to restore. The mask belongs to the whole process, so without that it
    // would leak into later tests.
    explicit ScopedUmask(mode_t mask) : previous(::umask(mask)) {}
    ~ScopedUmask() { ::umask(previous); }
    // A copy would restore the old mask a second time, perhaps over one set since.
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t previous;
};

class TestFileSavePosix : public TestFileSave {};

TEST_F(TestFileSavePosix, ReplacesTheFileAndKeepsItsPermissions) {
    const std::string path = writeOldFile();
    // 0640 is neither the 0600 of a file still being written nor the 0644 that a new file gets
    // under a umask of 022, so finding it after the save points to the old file's mode being
    // carried over.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(test.SaveToFile());
    EXPECT_EQ(readBytes(path), newBytes);
    EXPECT_EQ(statusOf(path).st_mode & 07777, 0640u);
    EXPECT_EQ(folder.names(), std::set<std::string>{"тест.orvik"});
}

TEST_F(TestFileSavePosix, RootKeepsTheOwnerOfTheFileItReplaces) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    const std::string path = writeOldFile();
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    // A file that root creates belongs to root, so the ids checked below can match only if the
    // save hands the new file over to the old one's owner and group.
    ASSERT_EQ(::chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    ASSERT_TRUE(test.SaveToFile());
    EXPECT_EQ(statusOf(path).st_uid, nobody->pw_uid);
    EXPECT_EQ(statusOf(path).st_gid, nobody->pw_gid);
}

TEST_F(TestFileSavePosix, SymbolicLinksAreFollowedAndStayLinks) {
    ASSERT_EQ(::mkdir(folder.path("real").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(folder.path("links").c_str(), 0755), 0);
    writeBytes(folder.path("real/тест.orvik"), oldBytes);
    // A relative link is resolved from the folder that holds it, so "../real" starts at links/.
    // The second link is absolute and leads to the first, which makes a chain of two to follow.
    ASSERT_EQ(::symlink("../real/тест.orvik", folder.path("links/first").c_str()), 0);
    ASSERT_EQ(::symlink(folder.path("links/first").c_str(), folder.path("links/second").c_str()),
              0);
    // The target's folder exists but the file does not, so saving through this link has to create
    // real/new.orvik and leave the link alone.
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
    // Both folders are listed in full, so a temporary file left beside the target or beside the
    // links would show up here.
    EXPECT_EQ(folder.names("real"), (std::set<std::string>{"new.orvik", "тест.orvik"}));
    EXPECT_EQ(folder.names("links"), (std::set<std::string>{"dangling", "first", "second"}));
}

TEST_F(TestFileSavePosix, TargetsThatCannotBeWrittenFailWithTheirReason) {
    ASSERT_EQ(::mkdir(folder.path("folder.orvik").c_str(), 0755), 0);
    // Opening a FIFO for writing normally blocks until someone reads from it, so a save that
    // opened its target before checking the type would hang here instead of failing.
    ASSERT_EQ(::mkfifo(folder.path("pipe.orvik").c_str(), 0644), 0);
    // Here even the folder the link points into is missing, so there is nowhere to create the file
    // and NotFound is expected.
    ASSERT_EQ(::symlink("nowhere/t.orvik", folder.path("link-to-nowhere").c_str()), 0);
    const std::set<std::string> before = folder.names();
    using Kind = SystemError::Kind;
    const std::pair<std::string, Kind> targets[] = {
        {folder.path("missing/t.orvik"), Kind::NotFound},
        {folder.path("folder.orvik"), Kind::NotAFile},
        {folder.path("pipe.orvik"), Kind::NotAFile},
        {folder.path("link-to-nowhere"), Kind::NotFound},
        {"", Kind::NotFound},
    };
    for (const auto& [target, kind] : targets) {
        SCOPED_TRACE(target);
        test.FileName = target;
        TestFileResult result;
        EXPECT_FALSE(test.SaveToFile(&result));
        EXPECT_EQ(result.outcome, TestFileResult::Outcome::CannotWrite);
        ASSERT_TRUE(result.systemError);
        EXPECT_EQ(result.systemError->kind, kind);
        EXPECT_EQ(folder.names(), before);
        // A folder as target must also stay empty: the save may not put its temporary file inside
        // it.
        EXPECT_TRUE(folder.names("folder.orvik").empty());
        EXPECT_TRUE(S_ISFIFO(statusOf(folder.path("pipe.orvik")).st_mode));
    }
}

TEST_F(TestFileSavePosix, WithoutPermissionTheOldFileStays) {
    struct Case {
        const char* name;
        mode_t folderMode;
        mode_t fileMode;
        bool saves;
    };
    // The modes give the owner and others the same write access. In the first case the file is
    // writable but its folder takes no new names. In the second the folder would allow a rename
    // over the file, since POSIX asks only for write access to the folder, so the refusal has to
    // come from the save respecting the file's own mode.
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
        // This comes after the file is written, because a folder with mode 0555 would stop a test
        // that isn't run by root from creating it.
        ASSERT_EQ(::chmod(sub.c_str(), c.folderMode), 0);
        test.FileName = path;

        // The lambda reports through an int: 1 for saved, 0 for refused with NoAccess, 2 for any
        // other failure. As 2 matches neither expected value, a refusal for the wrong reason also
        // fails the test.
        const int result = runUnprivileged([&] {
            TestFileResult saved;
            if (test.SaveToFile(&saved)) {
                return 1;
            }
            return saved.systemError && saved.systemError->kind == SystemError::Kind::NoAccess ? 0
                                                                                               : 2;
        });
        ASSERT_NE(result, kCouldNotDropPrivileges);
        EXPECT_EQ(result, c.saves ? 1 : 0);
        EXPECT_EQ(readBytes(path), c.saves ? newBytes : oldBytes);
        EXPECT_EQ(statusOf(path).st_mode & 07777, c.fileMode);
        EXPECT_EQ(folder.names(c.name), std::set<std::string>{"тест.orvik"});
    }
}

// What the folder holds besides the target, with each name's permissions, before each call of a
// save.
using FolderAtEachCall = std::vector<std::pair<std::string, std::map<std::string, mode_t>>>;

// Saves through a FailingFileSystem that is given no call to fail, so that it serves as a
// recorder. The hook runs before each call, so the entry for a call shows what the earlier calls
// left behind, not what this one does. The target is a bare name in the folder, while the path
// saved to is test.FileName, so the two must agree.
FolderAtEachCall watchSave(clsTestCase& test, const ScratchFolder& folder,
                           const std::string& target, bool withoutUnnamedFiles) {
    FolderAtEachCall seen;
    FailingFileSystem fileSystem;
    fileSystem.withoutUnnamedFiles = withoutUnnamedFiles;
    fileSystem.beforeEachCall = [&](std::string_view call) {
        std::map<std::string, mode_t> others;
        for (const std::string& name : folder.names()) {
            if (name != target) {
                others[name] = statusOf(folder.path(name)).st_mode & 07777;
            }
        }
        seen.emplace_back(std::string(call), others);
    };
    EXPECT_TRUE(TestFileStorage(fileSystem).save(test).succeeded());
    return seen;
}

TEST_F(TestFileSavePosix, TheNewFileIsOpenToItsOwnerAloneUntilItIsComplete) {
    const ScopedUmask umask(022);
    const std::string path = writeOldFile();
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    for (const bool withoutUnnamedFiles : {false, true}) {
        SCOPED_TRACE(withoutUnnamedFiles ? "named temporary file" : "unnamed temporary file");
        // An entry shows the folder before its call, so the flag is raised only at the end of the
        // loop body: the entry for grantAccess itself must still show 0600, and the ones after it
        // 0644.
        bool granted = false;
        int temporaryFileSeen = 0;
        for (const auto& [call, others] :
             watchSave(test, folder, "тест.orvik", withoutUnnamedFiles)) {
            SCOPED_TRACE(call);
            ASSERT_LE(others.size(), 1u);
            if (!others.empty()) {
                ++temporaryFileSeen;
                EXPECT_EQ(others.begin()->second, granted ? 0644u : 0600u);
            }
            if (call == "nameFile" && !withoutUnnamedFiles) {
                EXPECT_TRUE(others.empty()) << "an unnamed file is named only when complete";
            }
            granted = granted || call == "grantAccess";
        }
        // Without this the mode checks could pass by never running. With an unnamed file, the
        // entries that count are those after nameFile, when the complete file has a temporary name
        // but has not yet replaced the target.
        EXPECT_GT(temporaryFileSeen, 0);
        EXPECT_EQ(readBytes(path), newBytes);
        EXPECT_EQ(statusOf(path).st_mode & 07777, 0644u);
        EXPECT_EQ(folder.names(), std::set<std::string>{"тест.orvik"});
    }
}

TEST_F(TestFileSavePosix, ANewFileGetsThePermissionsTheUmaskGivesNewFiles) {
    // A new file starts from 0666 and loses the bits of the mask: 027 gives 0640 and 077 gives
    // 0600.
    for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{027}, mode_t{077}}) {
        SCOPED_TRACE(mask);
        const ScopedUmask umask(mask);
        // Each mask gets a file name of its own, so that no save finds an earlier file whose
        // permissions it would keep. The mask is printed in decimal, so 022 gives new-18.orvik.
        const std::string path = folder.path("new-" + std::to_string(mask) + ".orvik");
        test.FileName = path;
        ASSERT_TRUE(test.SaveToFile());
        EXPECT_EQ(statusOf(path).st_mode & 07777, 0666u & ~mask);
    }
}

TEST_F(TestFileSavePosix, AKillBeforeTheNewFileIsCompleteLeavesOnlyTheOldFile) {
    const std::string path = writeOldFile();
    // The kill comes just before the named call takes effect. Until nameFile has run, the new file
    // has no name, and the system frees it when the process dies, so the folder holds just the old
    // file. If a listed call were not made, the child would return 0 and the check for -1 would
    // fail.
    for (const char* killedAt : {"writeAll", "grantAccess", "flushToDisk", "nameFile"}) {
        SCOPED_TRACE(killedAt);
        const int result = runInChild([&] {
            FailingFileSystem fileSystem;
            fileSystem.beforeEachCall = [&](std::string_view call) {
                if (call == killedAt) {
                    // SIGKILL can't be caught, so no destructor or other cleanup of the save runs
                    // in the child.
                    std::raise(SIGKILL);
                }
            };
            TestFileStorage(fileSystem).save(test);
            return 0;
        });
        EXPECT_EQ(result, -1) << "the child was killed";
        EXPECT_EQ(readBytes(path), oldBytes);
        EXPECT_EQ(folder.names(), std::set<std::string>{"тест.orvik"});
    }
}

TEST_F(TestFileSavePosix, AKilledSavesTemporaryIsRemovedByTheNextSaveARunningOnesIsNot) {
    const std::string path = writeOldFile();
    // A save killed half-way where temporary files need names leaves one behind.
    const int killed = runInChild([&] {
        FailingFileSystem fileSystem;
        fileSystem.withoutUnnamedFiles = true;
        fileSystem.beforeEachCall = [&](std::string_view call) {
            // With named temporary files, the file already exists when writeAll is about to run,
            // so the kill leaves it behind and the folder holds two names.
            if (call == "writeAll") {
                std::raise(SIGKILL);
            }
        };
        TestFileStorage(fileSystem).save(test);
        return 0;
    });
    ASSERT_EQ(killed, -1) << "the child was killed";
    ASSERT_EQ(folder.names().size(), 2u);

    // And one of a process that runs until the test closes its end of the pipe.
    int toRunning[2];
    ASSERT_EQ(::pipe(toRunning), 0);
    // The child must close its own copy of the write end, or its read would never see the end of
    // the pipe. It then sleeps until the parent closes the other copy, and leaves through _exit so
    // that no exit handlers of the test program run twice.
    const pid_t running = ::fork();
    if (running == 0) {
        ::close(toRunning[1]);
        char ignored = 0;
        (void)!::read(toRunning[0], &ignored, 1);
        ::_exit(0);
    }
    ::close(toRunning[0]);
    // The name carries this host and the id of the child that is still running, so the next save
    // has to take the file for one in use.
    const std::string ofRunning = temporaryNameFor(
        path, {systemFileSystem().currentOwner().host, static_cast<std::uint32_t>(running)}, 0,
        false);
    writeBytes(ofRunning, "being written");

    FailingFileSystem fileSystem;
    fileSystem.withoutUnnamedFiles = true;
    // The result is kept and asserted only after the pipe is closed and the child waited for,
    // because a failing ASSERT returns at once and would leave the child unreaped.
    const bool saved = TestFileStorage(fileSystem).save(test).succeeded();
    ::close(toRunning[1]);
    ::waitpid(running, nullptr, 0);

    ASSERT_TRUE(saved);
    EXPECT_EQ(readBytes(path), newBytes);
    EXPECT_EQ(folder.names(),
              (std::set<std::string>{"тест.orvik", splitPath(ofRunning, false).name}));
}

// Linux limits a path passed to a call to 4,096 bytes with its ending zero, so 4,090 leaves 5 to
// spare for a longer temporary name beside the target.
TEST_F(TestFileSavePosix, APathOf4090BytesSavesAndLoads) {
    // Folders of 200 bytes, and one shorter, down to a file whose path is 4,090 bytes long.
    constexpr std::size_t kLength = 4090;
    const std::string name = "тест.orvik";
    std::string path = folder.path();
    // Each round uses 201 bytes, a slash and 200 letters, and runs only if at least 218 are left.
    // The name takes 14 bytes and the two slashes 2, so the last folder gets between 1 and 201
    // letters: with 218 left, one more round leaves 17, and 17 - 16 = 1.
    while (kLength - path.size() > 1 + 200 + 1 + name.size() + 1) {
        path += "/" + std::string(200, 'd');
        ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
    }
    // Appended in place: g++ 12 at -O3 reports a false -Wrestrict for "/" + std::string(n, 'e').
    const std::size_t lastFolderLength = kLength - path.size() - 2 - name.size();
    path += '/';
    path.append(lastFolderLength, 'e');
    ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
    path += "/" + name;
    ASSERT_EQ(path.size(), 4090u);
    // The first round creates the file and the second replaces it, so the long path is tried with
    // both kinds of temporary file.
    for (const bool withoutUnnamedFiles : {false, true}) {
        SCOPED_TRACE(withoutUnnamedFiles ? "named temporary file" : "unnamed temporary file");
        test.FileName = path;
        FailingFileSystem fileSystem;
        fileSystem.withoutUnnamedFiles = withoutUnnamedFiles;
        const TestFileResult saved = TestFileStorage(fileSystem).save(test);
        ASSERT_TRUE(saved.succeeded()) << static_cast<int>(saved.outcome);
        clsTestCase loaded;
        loaded.FileName = path;
        ASSERT_TRUE(loaded.LoadFromFile());
        EXPECT_EQ(describeTest(loaded), describeTest(test));
    }
}

} // namespace
