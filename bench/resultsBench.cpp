// Gathering a class's results: a folder of 1,000 or 10,000 records of a 50-question test read,
// grouped and turned into statistics and tables, as orvik-results and the results window do.

#include "resultStatistics.h"
#include "resultsGathering.h"
#include "resultsTables.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

constexpr int kQuestions = 50;
// The ticked answers run from 1 to this number, so it has to agree with the five entries of the
// "variants" array written out below.
constexpr int kVariants = 5;

// A record as the runner writes it: answers that vary from attempt to attempt.
QByteArray record(int attempt) {
    QJsonArray answers;
    int right = 0;
    for (int q = 1; q <= kQuestions; ++q) {
        // The result lies in 1 to 5, and variant 1 is the right one. For attempt 0, question 1
        // gives 1 + 3 % 5 = 4, a wrong answer, and question 5 gives 1 + 15 % 5 = 1, a right one.
        // The next attempt moves the right answers to questions 1, 6, 11 and so on, so each
        // attempt has 10 right out of 50.
        const int ticked = 1 + (attempt * 7 + q * 3) % kVariants;
        const bool correct = ticked == 1;
        right += correct ? 1 : 0;
        answers.append(QJsonObject{{"question", q},
                                   {"shown", q},
                                   {"variants", QJsonArray{3, 1, 5, 2, 4}},
                                   {"ticked", QJsonArray{ticked}},
                                   {"right", QJsonArray{1}},
                                   {"correct", correct}});
    }
    // The test's fields are the same in every record, while the attempt id is new each time and
    // the student's name carries the attempt number.
    const QJsonObject json{
        {"format", "orvik-result"},
        {"version", 1},
        {"attempt", QUuid::createUuid().toString(QUuid::WithoutBraces)},
        {"test", QJsonObject{{"file", "geografiya.orvik"},
                             {"sha256", QString(64, u'a')},
                             {"number", "7"},
                             {"title", "География"},
                             {"questions", kQuestions}}},
        {"student",
         QJsonObject{{"name", QStringLiteral("Ученик %1").arg(attempt)}, {"class", "7А"}}},
        {"computer", QJsonObject{{"host", "kab12-pc3"}, {"user", "uchenik"}}},
        {"started", "2026-12-25T08:00:00Z"},
        {"finished", "2026-12-25T08:20:00Z"},
        {"score", QJsonObject{{"right", right}, {"of", kQuestions}}},
        {"answers", answers},
    };
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

// One folder per size, written once and kept for the program's run.
const QString& folderOf(int records) {
    static std::map<int, std::unique_ptr<QTemporaryDir>> folders;
    auto& folder = folders[records];
    // The benchmark library may call a benchmark function several times while it settles the
    // iteration count; only the first call for a size pays for writing the files.
    if (!folder) {
        folder = std::make_unique<QTemporaryDir>();
        for (int i = 0; i < records; ++i) {
            QFile file(folder->filePath(QStringLiteral("%1.json").arg(i)));
            if (!file.open(QIODevice::WriteOnly) || file.write(record(i)) < 0) {
                std::abort();
            }
        }
    }
    static QString path;
    // One string serves all sizes, so a later call for another size changes what an earlier
    // returned reference reads. Callers keep a copy.
    path = folder->path();
    return path;
}

void GatherResults(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    const QString folder = folderOf(records);
    for (auto _ : state) {
        // A fresh gatherer per iteration makes each pass read all the files; one kept across
        // iterations would measure the repeated gather timed further down.
        ResultsGatherer gatherer;
        gatherer.gather({folder});
        const std::vector<TestVersion> versions = groupByTestVersion(gatherer.records());
        const TestStatistics statistics = computeStatistics(versions.front());
        const ResultsTable attempts = attemptsTable(versions.front());
        benchmark::DoNotOptimize(statistics.alpha);
        benchmark::DoNotOptimize(attempts.rows.size());
        // A pass that dropped records would look faster than it is, so a differing count marks the
        // run as failed.
        if (static_cast<int>(gatherer.records().size()) != records) {
            state.SkipWithError("records lost");
        }
    }
    state.SetItemsProcessed(state.iterations() * records);
    state.SetComplexityN(records);
}
BENCHMARK(GatherResults)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

// The second and later gathers of the results window: nothing new, only the listing.
void GatherAgainWithNothingNew(benchmark::State& state) {
    const QString folder = folderOf(static_cast<int>(state.range(0)));
    ResultsGatherer gatherer;
    // This first gather, outside the timed loop, takes in all the records; the loop then reuses
    // the same gatherer.
    gatherer.gather({folder});
    for (auto _ : state) {
        benchmark::DoNotOptimize(gatherer.gather({folder}));
    }
}
BENCHMARK(GatherAgainWithNothingNew)->Arg(10000)->Unit(benchmark::kMillisecond);

// A hostile folder: 100,000 files that are not records, each skipped with a message.
void GatherAFolderOf100000BadFiles(benchmark::State& state) {
    QTemporaryDir folder;
    for (int i = 0; i < 100000; ++i) {
        QFile file(folder.filePath(QStringLiteral("%1.json").arg(i)));
        // An empty object is well-formed JSON, so the file parses but has none of a record's
        // fields.
        if (!file.open(QIODevice::WriteOnly) || file.write("{}") < 0) {
            std::abort();
        }
    }
    for (auto _ : state) {
        ResultsGatherer gatherer;
        gatherer.gather({folder.path()});
        // Exactly one message per file is expected.
        if (gatherer.messages().size() != 100000) {
            state.SkipWithError("files not reported");
        }
    }
}
// The fixed count spares trial runs, each of which would write the 100,000 files anew.
BENCHMARK(GatherAFolderOf100000BadFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
