// One attempt at a test of 30 questions sent to a results server as the runner sends it: a new
// connection (the service's password checked by SCRAM), the attempt and its answers in one
// transaction, the connection closed. Run it under tests/server/with-server.sh, which starts a
// scratch server on a local socket and names the service "orvik-submit":
//     tests/server/with-server.sh build/dev/bench/bench_result_submit
// Elsewhere it skips, saying so.

#include "resultServer.h"

#include <QUuid>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

constexpr int kQuestions = 30;

ResultRecord attemptOf30Questions() {
    ResultRecord record;
    record.test = {QStringLiteral("geografiya.orvik"), QString(64, QLatin1Char('e')),
                   QStringLiteral("7"), QStringLiteral("География"), kQuestions};
    record.student = {QStringLiteral("Иванова Мария"), QStringLiteral("7Б")};
    record.computer = {QStringLiteral("class-12"), QStringLiteral("student")};
    record.started = QDateTime(QDate(2026, 12, 25), QTime(8, 0), Qt::UTC);
    record.finished = record.started.addSecs(1200);
    for (int q = 1; q <= kQuestions; ++q) {
        ResultAnswer answer;
        answer.question = q;
        answer.shown = kQuestions - q + 1;
        answer.variants = {3, 1, 4, 2, 6, 5};
        answer.right = {2};
        answer.ticked = q % 3 ? std::vector<int>{2} : std::vector<int>{1, 4};
        answer.correct = q % 3 != 0;
        record.score.right += answer.correct ? 1 : 0;
        record.answers.push_back(answer);
    }
    record.score.of = kQuestions;
    return record;
}

void BM_SubmitAttemptOf30Questions(benchmark::State& state) {
    if (std::getenv("ORVIK_TEST_PG_CTL") == nullptr) {
        state.SkipWithError("no results server: run under tests/server/with-server.sh");
        return;
    }
    ResultRecord record = attemptOf30Questions();
    for (auto _ : state) {
        state.PauseTiming();
        record.attempt = QUuid::createUuid().toString(QUuid::WithoutBraces);
        state.ResumeTiming();
        const ResultSubmission sent = submitResultRecord(QStringLiteral("orvik-submit"), record);
        if (sent.outcome != ResultSubmission::Outcome::Written) {
            state.SkipWithError(sent.error.toStdString().c_str());
            return;
        }
    }
}
BENCHMARK(BM_SubmitAttemptOf30Questions)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
