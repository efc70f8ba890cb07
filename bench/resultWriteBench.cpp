// The record of an attempt at a test of 100 questions of six variants: built from the test,
// turned into JSON, and the two together written into a folder as the runner writes it (hidden
// file, flush to disk, rename without replacing, flush of the folder). The write's figure is mostly
// the disk's flushes; the folder is the system's temporary one unless ORVIK_BENCH_RESULTS names
// another.

#include "attemptRecord.h"
#include "fileSystem.h"
#include "resultFolder.h"
#include "resultRecordJson.h"
#include "testData.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <string>

namespace {

constexpr int kQuestions = 100;

// A test taken: questions and variants shuffled by a fixed draw, one variant ticked in each.
struct TakenTest {
    clsTestCase test;
    ShownOrder order;

    TakenTest() {
        TestData data;
        for (int q = 1; q <= kQuestions; ++q) {
            QuestionData& question = data.questions.emplace_back();
            question.text = "Вопрос " + std::to_string(q) + ": какой город — столица страны?";
            for (int k = 1; k <= 6; ++k)
                question.variants.push_back({"Вариант ответа " + std::to_string(k), k == 2});
        }
        data.randomUnits = data.randomVariants = true;
        fillTest(test, data);
        order = fileOrder(test);
        std::int32_t step = 0;
        ShuffleTest(
            test, [&](std::int32_t bound) { return (step++ * 7 + 3) % bound; }, &order);
        for (const auto& unit : test.Units)
            for (std::size_t k = 0; k < unit->Variants.size(); ++k)
                unit->Variants[k]->Checked = k == 0;
    }

    ResultRecord record() const {
        ResultRecord made;
        made.attempt = newAttemptId();
        made.test = {QStringLiteral("geografiya.orvik"), QString(64, u'0'), QStringLiteral("7"),
                     QStringLiteral("География: страны, реки и океаны"), 0};
        made.student = {QStringLiteral("Иванова Мария"), QStringLiteral("7 «Б»")};
        made.computer = {computerHostName(), loginName()};
        made.started = made.finished = QDateTime::currentDateTimeUtc();
        recordAnswers(made, test, order);
        return made;
    }
};

// The record made from the test (its answers, the computer's and the user's names).
void BM_RecordOfAttempt(benchmark::State& state) {
    const TakenTest taken;
    for (auto _ : state) {
        const ResultRecord record = taken.record();
        benchmark::DoNotOptimize(record.answers.data());
    }
}
BENCHMARK(BM_RecordOfAttempt)->Unit(benchmark::kMicrosecond);

void BM_RecordAsJson(benchmark::State& state) {
    const ResultRecord record = TakenTest().record();
    for (auto _ : state) {
        const QByteArray json = resultRecordToJson(record);
        benchmark::DoNotOptimize(json.data());
    }
    state.counters["bytes"] = static_cast<double>(resultRecordToJson(record).size());
}
BENCHMARK(BM_RecordAsJson)->Unit(benchmark::kMicrosecond);

void BM_RecordWrittenIntoFolder(benchmark::State& state) {
    const TakenTest taken;
    const QByteArray folderName = qgetenv("ORVIK_BENCH_RESULTS");
    QTemporaryDir folder(folderName.isEmpty() ? QDir::tempPath() + QStringLiteral("/results-XXXXXX")
                                              : QString::fromLocal8Bit(folderName) +
                                                    QStringLiteral("/results-XXXXXX"));
    for (auto _ : state) {
        const ResultRecord record = taken.record();
        if (writeResultRecord(systemFileSystem(), folder.path(), record)) {
            state.SkipWithError("the record could not be written");
            break;
        }
    }
}
BENCHMARK(BM_RecordWrittenIntoFolder)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
