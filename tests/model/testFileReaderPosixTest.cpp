// Reading on POSIX systems: paths that are not readable test files, and pipes and devices, which
// are never opened, not even when a link is switched to one while the file is being opened.

#include "childProcess.h"
#include "mainUnit.h"
#include "modelTestSupport.h"
#include "testFile.h"
#include "testFileBytes.h"
#include "testFileStorage.h"

#include <atomic>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// A complete file with one question and one variant, so that a load that fails in these tests
// fails because of the path or the permissions, not the contents.
std::string smallTestFile() {
    TestFileBytes file(kTestFileShift);
    file.header("1", "Тест", "1", "1").question("Вопрос").variant("Ответ", true, true);
    return file.bytes;
}

// Counts the opens of a file as they happen, an open of a pipe or a device included.
class OpenWatch {
public:
    // Non-blocking, so that reading an empty queue returns at once and ends the loop in
    // opensSoFar(). The watch follows the file itself, so opens through a link to it count too,
    // but only those made after this point.
    explicit OpenWatch(const std::string& path) : descriptor(::inotify_init1(IN_NONBLOCK)) {
        EXPECT_GE(::inotify_add_watch(descriptor, path.c_str(), IN_OPEN), 0) << path;
    }
    ~OpenWatch() { ::close(descriptor); }
    // A copy would close the same descriptor a second time.
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    int opensSoFar() {
        // The buffer is read as inotify_event records, so it needs their alignment.
        alignas(inotify_event) char buffer[4096];
        for (ssize_t read; (read = ::read(descriptor, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < read;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                opens += (event->mask & IN_OPEN) ? 1 : 0;
                // One read can return several events, and each takes its fixed part plus len bytes
                // of name, so the step to the next one varies.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        // Reading removes events from the queue, so the count is kept in the object and grows from
        // call to call.
        return opens;
    }

private:
    int descriptor;
    int opens = 0;
};

TEST(TestFileReaderPosix, PathsThatAreNotReadableFilesFailAtOnceAndChangeNothing) {
    ScratchFolder folder;
    ASSERT_EQ(::mkfifo(folder.path("pipe").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("pipe", folder.path("link-to-pipe").c_str()), 0);
    ASSERT_EQ(::mkdir(folder.path("folder.orvik").c_str(), 0755), 0);
    OpenWatch pipeOpens(folder.path("pipe"));
    // Opening a pipe for reading normally waits for a writer, and /dev/zero never ends, so a
    // loader that simply opened and read these paths could hang here instead of failing.
    const std::string paths[] = {folder.path("missing.orvik"),
                                 folder.path("folder.orvik"),
                                 folder.path("pipe"),
                                 folder.path("link-to-pipe"),
                                 "/dev/null",
                                 "/dev/zero",
                                 ""};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        clsTestCase test;
        fillSampleTest(test);
        test.FileName = path;
        TestFileResult result;
        EXPECT_FALSE(test.LoadFromFile(&result));
        EXPECT_EQ(result.outcome, TestFileResult::Outcome::CannotRead);
        clsTestCase original;
        fillSampleTest(original);
        // The name is set on both tests, so that only a change made by the load can tell them
        // apart.
        original.FileName = path;
        EXPECT_EQ(describeTest(test), describeTest(original));
    }
    EXPECT_EQ(pipeOpens.opensSoFar(), 0) << "a pipe is looked at, never opened";
}

TEST(TestFileReaderPosix, AFileWithoutReadPermissionFailsWithNoAccess) {
    ScratchFolder folder;
    const std::string path = folder.path("secret.orvik");
    writeBytes(path, smallTestFile());
    ASSERT_EQ(::chmod(path.c_str(), 0000), 0);
    // Root may read a file of mode 0000, so the load has to run as an ordinary user. The result
    // says what happened: 0 for the expected error, 1 if the file loaded, 2 for any other failure.
    const int result = runUnprivileged([&] {
        clsTestCase test;
        test.FileName = path;
        TestFileResult result;
        if (test.LoadFromFile(&result)) {
            return 1;
        }
        const bool noAccess = result.outcome == TestFileResult::Outcome::CannotRead &&
                              result.systemError &&
                              result.systemError->kind == SystemError::Kind::NoAccess;
        return noAccess ? 0 : 2;
    });
    EXPECT_EQ(result, 0);
}

// The file is checked after it is found and before it is opened, through one descriptor: a link
// switched between a test file and a pipe in the meantime never gets the pipe opened.
TEST(TestFileReaderPosix, ALinkSwitchedToAPipeDuringLoadsNeverGetsThePipeOpened) {
    ScratchFolder folder;
    writeBytes(folder.path("test.orvik"), smallTestFile());
    ASSERT_EQ(::mkfifo(folder.path("pipe").c_str(), 0644), 0);
    OpenWatch pipeOpens(folder.path("pipe"));
    const std::string link = folder.path("link.orvik");
    ASSERT_EQ(::symlink("test.orvik", link.c_str()), 0);

    std::atomic<bool> done = false;
    std::atomic<int> switches = 0;
    // Each new link is made under another name and renamed over the old one. Rename replaces in
    // one step, so the link exists at every moment and a refused load cannot come from a missing
    // link.
    std::thread switcher([&] {
        const std::string next = folder.path("next");
        for (bool toPipe = true; !done; toPipe = !toPipe) {
            if (::symlink(toPipe ? "pipe" : "test.orvik", next.c_str()) != 0 ||
                std::rename(next.c_str(), link.c_str()) != 0) {
                // Ending early leaves the number of switches low, which the check for more than
                // 1000 after the loop reports.
                return;
            }
            ++switches;
        }
    });
    int loaded = 0;
    int refused = 0;
    for (int round = 0; round < 50000; ++round) {
        clsTestCase test;
        test.FileName = link;
        TestFileResult result;
        // A load with any other outcome is counted in neither number, so the sum of 50000 below
        // also shows that no load ended in another way.
        if (test.LoadFromFile(&result)) {
            ++loaded;
        } else if (result.outcome == TestFileResult::Outcome::CannotRead) {
            ++refused;
        }
    }
    // Must come before join(), since the thread runs until it sees this flag.
    done = true;
    switcher.join();
    EXPECT_GT(switches, 1000);
    // Both results have to occur, or the loads never met the link in both of its states and the
    // count of opens would prove little.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
    EXPECT_EQ(loaded + refused, 50000);
    EXPECT_EQ(pipeOpens.opensSoFar(), 0);
}

} // namespace
