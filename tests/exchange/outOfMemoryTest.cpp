// Imports and exports that run out of memory end with a message and leave nothing made; the limit
// on memory is an address-space limit in a child process, which a sanitizer's own reservations
// would exceed.

#include "childProcess.h"
#include "exchange.h"
#include "exportedQuestions.h"
#include "sourceText.h"
#include "testFile.h"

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

bool limitAddressSpaceTo(rlim_t more) {
    const rlim_t limit = addressSpaceInUse() + more;
    const rlimit memory{limit, limit};
    return ::setrlimit(RLIMIT_AS, &memory) == 0;
}

TEST(ExchangeOutOfMemory, AnImportOfMoreQuestionsThanMemoryTakesSaysSo) {
    // Some 1.4 million questions in the most an import accepts.
    std::string gift;
    const std::string question = "a{~b ~c}\n\n";
    while (gift.size() + question.size() <= kMaxImportSize) {
        gift += question;
    }
    const int result = runInChild([&] {
        if (!limitAddressSpaceTo(3 * kMaxImportSize + 64 * 1024 * 1024)) {
            return 3;
        }
        const ImportResult imported = importTest(ExchangeFormat::Gift, gift);
        if (imported.test) {
            return 1;
        }
        return imported.failure == kOutOfMemoryMessage ? 0 : 2;
    });
    EXPECT_EQ(result, 0) << "1: imported, 2: another failure, 3: no limit, -1: the child died";
}

TEST(ExchangeOutOfMemory, AnExportBeyondMemorySaysSo) {
    clsTestCase test;
    test.Clear();
    for (int i = 0; i < 200000; ++i) {
        test.AddUnit();
        clsTestUnit& unit = *test.Units.back();
        unit.Text = "Вопрос";
        for (const bool right : {true, false}) {
            unit.AddVariant();
            unit.Variants.back()->Text = "вариант";
            unit.Variants.back()->Checked = right;
        }
    }
    for (const ExchangeFormat format : {ExchangeFormat::MoodleXml, ExchangeFormat::Qti}) {
        const int result = runInChild([&] {
            if (!limitAddressSpaceTo(16 * 1024 * 1024)) {
                return 3;
            }
            const ExportResult exported = exportTest(format, test);
            if (exported.bytes) {
                return 1;
            }
            return exported.failure == kOutOfMemoryExportMessage ? 0 : 2;
        });
        EXPECT_EQ(result, 0) << exchangeFormatName(format)
                             << ": 1: exported, 2: another failure, 3: no limit, -1: the child "
                                "died";
    }
}

} // namespace
