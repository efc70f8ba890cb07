// The statistics of one test version on a results server holding many attempts (1,000,000 of a
// 30-question test unless ORVIK_BENCH_ATTEMPTS says otherwise), computed by the server. Run
// under tests/server/with-server.sh, which starts a scratch server; the attempts are made by the
// server itself (generate_series) before the first measurement, which takes a few minutes for a
// million.

#include "resultServerReading.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

const QString kSha256 = QString(64, QLatin1Char('c'));
constexpr int kQuestions = 30;

// The attempts and their answers, each answer right in about 60 % of attempts, as the server's
// superuser loads them (without a foreign-key check per row), one statement each.
QStringList attemptsScript(long long attempts) {
    return QStringLiteral(
               "SET session_replication_role = replica;"
               "CREATE TEMP TABLE ids AS SELECT g, gen_random_uuid() AS attempt "
               "FROM generate_series(1, %1) g;"
               "INSERT INTO orvik.attempts (attempt, test_file, test_sha256, test_number, "
               "test_title, test_questions, student_name, student_class, computer_host, "
               "computer_user, started, finished, score_right, score_of) "
               "SELECT attempt, 'bench.orvik', '%2', '1', 'Bench', %3, 'Ученик ' || g, '7Б', "
               "'pc', 'student', now() - interval '1 hour', now(), "
               "(SELECT count(*) FROM generate_series(1, %3) q "
               "WHERE abs(hashint4(g * 31 + q)) %% 10 < 6), %3 FROM ids;"
               "INSERT INTO orvik.answers (attempt, question, shown, variants, ticked, "
               "right_variants, correct) SELECT attempt, q, q, '{1,2,3,4}', CASE WHEN "
               "abs(hashint4(g * 31 + q)) %% 10 < 6 THEN '{1}'::int[] ELSE '{2,3}'::int[] END, "
               "'{1}', abs(hashint4(g * 31 + q)) %% 10 < 6 FROM ids, generate_series(1, %3) q;"
               "VACUUM ANALYZE orvik.attempts;VACUUM ANALYZE orvik.answers")
        .arg(attempts)
        .arg(kSha256)
        .arg(kQuestions)
        .replace(QStringLiteral("%%"), QStringLiteral("%"))
        .split(QLatin1Char(';'));
}

bool loadAttempts(long long attempts) {
    const QString admin = qEnvironmentVariable("ORVIK_TEST_PG_ADMIN");
    if (admin.isEmpty()) {
        std::fprintf(stderr, "Run under tests/server/with-server.sh\n");
        return false;
    }
    QProcess psql;
    psql.setProcessChannelMode(QProcess::ForwardedChannels);
    QStringList arguments;
    for (const QString& statement : attemptsScript(attempts))
        arguments << QStringLiteral("-c") << statement;
    psql.start(admin, arguments);
    return psql.waitForFinished(-1) && psql.exitCode() == 0;
}

void statisticsOfOneVersion(benchmark::State& state) {
    ResultServerReader reader(QStringLiteral("orvik-review"), 120);
    for (auto _ : state) {
        const std::optional<TestStatistics> statistics = reader.statistics(kSha256, kQuestions);
        if (!statistics) {
            state.SkipWithError(reader.error().toUtf8().constData());
            break;
        }
        benchmark::DoNotOptimize(statistics->alpha);
    }
}
BENCHMARK(statisticsOfOneVersion)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const char* wanted = std::getenv("ORVIK_BENCH_ATTEMPTS");
    const long long attempts = wanted ? std::atoll(wanted) : 1000000;
    if (!loadAttempts(attempts))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
