// Every input in the fuzz corpus, crashes found once included, read again in the normal build.

#include "testFileCheck.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

TEST(FuzzCorpusReplay, EveryCorpusFileIsReadWholeOrRefusedWhole) {
    const std::filesystem::path corpus = ORVIK_SOURCE_DIR "/fuzz/corpus";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        EXPECT_EQ(testFileCheckProblem(bytes), "") << entry.path();
        ++files;
    }
    EXPECT_GE(files, 5) << "the seed corpus is missing";
}

} // namespace
