// Every input of the import fuzz targets' corpora, crashes found once included, imported again in
// the normal build.

#include "exchangeImportCheck.h"
#include "exchangeTestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

TEST(ImportCorpusReplay, EveryCorpusFileIsImportedOrRefusedWithAReason) {
    const std::filesystem::path corpora = ORVIK_SOURCE_DIR "/fuzz/exchange-corpus";
    for (const char* name : {"gift", "aiken", "moodlexml", "qti"}) {
        const std::optional<ExchangeFormat> format = exchangeFormatByName(name);
        ASSERT_TRUE(format);
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(corpora / name)) {
            if (entry.is_regular_file()) {
                EXPECT_EQ(exchangeImportProblem(*format, readFileBytes(entry.path().string())), "")
                    << entry.path();
                ++files;
            }
        }
        EXPECT_GE(files, 1) << "the " << name << " seed corpus is missing";
    }
}

} // namespace
