// A file within the size cap can hold more questions than memory takes: such a load fails like
// a damaged file, with its own message, and leaves the test as it was. The limit on memory is an
// address-space limit in a child process, which a sanitizer's own reservations would exceed.

#include "childProcess.h"
#include "mainUnit.h"
#include "modelTestSupport.h"
#include "testFile.h"
#include "testFileBytes.h"
#include "testFileStorage.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The address space the process takes now, in bytes.
rlim_t addressSpaceInUse() {
    std::ifstream statm("/proc/self/statm");
    rlim_t pages = 0;
    statm >> pages;
    return pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
}

TEST(TestFileOutOfMemory, AFileOfMillionsOfEmptyQuestionsFailsWithTheMemoryMessage) {
    ScratchFolder folder;
    TestFileBytes file(kTestFileShift);
    file.header("", "", "1", "1");
    const std::string emptyQuestion = TestFileBytes(kTestFileShift).question("").bytes;
    while (file.bytes.size() + emptyQuestion.size() <= kMaxTestFileSize) {
        file.bytes += emptyQuestion;
    }
    const std::string path = folder.path("вопросы.orvik");
    writeBytes(path, file.bytes);
    file.bytes.clear();
    file.bytes.shrink_to_fit();

    const int result = runInChild([&] {
        clsTestCase test;
        fillSampleTest(test);
        test.FileName = path;
        const std::string before = describeTest(test);
        // Room for the file's bytes, not for the test of some 5.6 million questions it holds.
        const rlim_t limit = addressSpaceInUse() + 3 * kMaxTestFileSize + 64 * 1024 * 1024;
        const rlimit memory{limit, limit};
        if (::setrlimit(RLIMIT_AS, &memory) != 0) {
            return 3;
        }
        TestFileResult loaded;
        if (test.LoadFromFile(&loaded)) {
            return 1;
        }
        if (loaded.outcome != TestFileResult::Outcome::OutOfMemory) {
            return 10 + static_cast<int>(loaded.outcome);
        }
        const bool asDamaged =
            readersMessage(loaded) == kOutOfMemoryMessage && describeTest(test) == before;
        return asDamaged ? 0 : 2;
    });
    EXPECT_EQ(result, 0) << "1: loaded, 10 + outcome: another outcome, 2: a changed test, "
                            "3: no limit, -1: the child died";
}

TEST(TestFileOutOfMemory, TheMessageIsTheReadersOwn) {
    TestFileResult result;
    result.outcome = TestFileResult::Outcome::OutOfMemory;
    EXPECT_EQ(readersMessage(result), "Недостаточно памяти, чтобы открыть этот файл.");
}

} // namespace
