/*
 * Submits generated attempts to a live PostgreSQL server through one service and reads them back
 * through another, so the checks rest on stored rows and not only on the outcome the client
 * reports. Rows stay on the server from test to test, so each test finds its own by a fresh
 * attempt id or by a test hash of its own. Two tests stop or freeze the server and bring it back
 * before checking the outcome, so that the tests after them find it running. The last ones compare
 * statistics, listings and program output taken from the server with those taken from a folder of
 * the same records.
 */
#include "resultServer.h"

#include "resultFolder.h"
#include "resultRecordJson.h"
#include "resultServerReading.h"
#include "resultStatistics.h"
#include "resultsGathering.h"
#include "testData.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <cmath>
#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <thread>
#include <vector>

// Run by tests/server/with-server.sh, which starts a scratch server with the schema loaded and
// the services "orvik-submit" and "orvik-review".

namespace {

// Records are written through the first service and counted through the second, because the submit
// role is refused every SELECT on the result tables.
const QString kSubmit = QStringLiteral("orvik-submit");
const QString kReview = QStringLiteral("orvik-review");

// Odd questions are answered right and even ones wrong, so the score is half the questions rounded
// up: 15 of 30, 3 of 5. With 0 questions the record has a header and no answers. Each call draws a
// new attempt id, so two records never collide on the server.
ResultRecord sampleRecord(int questions, const QString& name = QStringLiteral("Иванова Анна")) {
    ResultRecord record;
    record.attempt = QUuid::createUuid().toString(QUuid::WithoutBraces);
    record.test = {QStringLiteral("geografiya.orvik"), QString(64, QLatin1Char('a')),
                   QStringLiteral("7"), QStringLiteral("География"), questions};
    record.student = {name, QStringLiteral("7Б")};
    record.computer = {QStringLiteral("class-12"), QStringLiteral("student")};
    record.started = QDateTime(QDate(2026, 12, 25), QTime(8, 0), Qt::UTC);
    // These 600 seconds are the interval of 10 minutes that the first test looks for in the stored
    // row.
    record.finished = record.started.addSecs(600);
    for (int q = 1; q <= questions; ++q) {
        ResultAnswer answer;
        answer.question = q;
        // The shown position runs backwards, so that it differs from the question number: question
        // 2 of 30 is shown as number 29. A mix-up of the two columns would then be seen.
        answer.shown = questions - q + 1;
        answer.variants = {2, 1, 3};
        answer.right = {1};
        answer.ticked = q % 2 ? std::vector<int>{1} : std::vector<int>{2, 3};
        answer.correct = q % 2 == 1;
        record.score.right += answer.correct ? 1 : 0;
        record.answers.push_back(answer);
    }
    record.score.of = questions;
    return record;
}

// What the review role sees: a count, or -1 when the query failed.
long long reviewCount(const QString& sql) {
    // Each call opens a connection of its own, so it counts only what other sessions have
    // committed. The failures are reported with ADD_FAILURE because the ASSERT macros cannot be
    // used in a function that returns a value.
    ResultServerConnection connection(kReview);
    QString error;
    if (!connection.open(&error)) {
        ADD_FAILURE() << error.toStdString();
        return -1;
    }
    // Declared after the connection, so it is destroyed before the connection closes.
    QSqlQuery query(connection.database());
    if (!query.exec(sql) || !query.next()) {
        ADD_FAILURE() << query.lastError().text().toStdString();
        return -1;
    }
    return query.value(0).toLongLong();
}

// Starts with a space so that it can be appended straight to a table name, and callers may add
// further AND conditions after it. The id is a UUID made by sampleRecord, so it holds no quote to
// escape.
QString attemptCondition(const ResultRecord& record) {
    return QStringLiteral(" WHERE attempt = '%1'").arg(record.attempt);
}

// A failed ASSERT in here returns from this function only. The caller must wrap the call in
// ASSERT_NO_FATAL_FAILURE if its test is to end as well.
void runServerControl(const char* action) {
    const QString control = qEnvironmentVariable("ORVIK_TEST_PG_CTL");
    ASSERT_FALSE(control.isEmpty()) << "ORVIK_TEST_PG_CTL is not set: run under with-server.sh";
    QProcess process;
    // The action is split into separate arguments: "stop -m fast" is passed as stop, -m and fast.
    process.start(control, QProcess::splitCommand(QString::fromLatin1(action)));
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

TEST(ResultServer, anAttemptIsWrittenWithEveryAnswerAndTheServersOwnReceipt) {
    // The name holds both kinds of quote and a semicolon, so it would break an insert that pasted
    // it into the SQL text. It has to come back unchanged.
    const ResultRecord record = sampleRecord(30, QStringLiteral("О'Брайен \"Джо\"; DROP TABLE x"));
    const ResultSubmission sent = submitResultRecord(kSubmit, record);
    ASSERT_EQ(sent.outcome, ResultSubmission::Outcome::Written) << sent.error.toStdString();
    const QString where = attemptCondition(record);
    EXPECT_EQ(reviewCount("SELECT count(*) FROM orvik.answers" + where), 30);
    // Question 2 is even, so sampleRecord ticked 2 and 3 and marked it wrong; its shown position
    // is 30 - 2 + 1 = 29. The condition also pins the order of the variants in the array.
    EXPECT_EQ(reviewCount("SELECT count(*) FROM orvik.answers" + where +
                          " AND question = 2 AND ticked = '{2,3}' AND variants = '{2,1,3}' "
                          "AND right_variants = '{1}' AND NOT correct AND shown = 29"),
              1);
    // The doubled apostrophe is the SQL spelling of a single one. The value of received_from
    // appears nowhere in sampleRecord, so it cannot have come from there.
    EXPECT_EQ(
        reviewCount("SELECT count(*) FROM orvik.attempts" + where +
                    " AND student_name = 'О''Брайен \"Джо\"; DROP TABLE x' AND score_right = 15"
                    " AND received_from = 'orvik_test_submit' AND finished - started = "
                    "interval '10 minutes'"),
        1);
}

TEST(ResultServer, theSameAttemptSentTwiceIsOneRow) {
    const ResultRecord record = sampleRecord(3);
    ASSERT_EQ(submitResultRecord(kSubmit, record).outcome, ResultSubmission::Outcome::Written);
    // The same record carries the same attempt id. The repeat must be told apart from a failure,
    // and must not add a second set of answers: 1 attempt and 3 answers remain.
    const ResultSubmission again = submitResultRecord(kSubmit, record);
    EXPECT_EQ(again.outcome, ResultSubmission::Outcome::AlreadyThere) << again.error.toStdString();
    EXPECT_EQ(reviewCount("SELECT count(*) FROM orvik.attempts" + attemptCondition(record)), 1);
    EXPECT_EQ(reviewCount("SELECT count(*) FROM orvik.answers" + attemptCondition(record)), 3);
}

TEST(ResultServer, theSubmitRoleCanNeitherReadNorChangeNorDelete) {
    const ResultRecord record = sampleRecord(1);
    ASSERT_EQ(submitResultRecord(kSubmit, record).outcome, ResultSubmission::Outcome::Written);
    ResultServerConnection connection(kSubmit);
    QString error;
    ASSERT_TRUE(connection.open(&error)) << error.toStdString();
    // Reading, changing and deleting are tried on both tables. The SELECT with WHERE false would
    // return no row, but PostgreSQL still demands the right to read the table.
    const QString refused[] = {
        "SELECT count(*) FROM orvik.attempts",
        "SELECT count(*) FROM orvik.answers",
        "SELECT attempt FROM orvik.attempts WHERE false",
        "UPDATE orvik.attempts SET score_right = 0",
        "UPDATE orvik.answers SET correct = true",
        "DELETE FROM orvik.attempts",
        "DELETE FROM orvik.answers",
        "TRUNCATE orvik.answers",
        // The receipt is the server's: a client may not name it.
        "INSERT INTO orvik.attempts (attempt, received_from) VALUES (gen_random_uuid(), 'x')",
    };
    for (const QString& sql : refused) {
        QSqlQuery query(connection.database());
        EXPECT_FALSE(query.exec(sql)) << sql.toStdString();
        // 42501 is PostgreSQL's code for insufficient privilege. Without this check a misspelt
        // column or a missing value would also pass as a refusal.
        EXPECT_EQ(query.lastError().nativeErrorCode(), "42501") << sql.toStdString();
    }
    EXPECT_EQ(reviewCount("SELECT count(*) FROM orvik.attempts" + attemptCondition(record)), 1);
}

TEST(ResultServer, thirtyComputersSubmittingAtOnceAreAllWritten) {
    std::vector<ResultRecord> records;
    for (int k = 0; k < 30; ++k)
        records.push_back(sampleRecord(30, QStringLiteral("Ученик %1").arg(k)));
    // Sized before the threads start, so that each one writes only its own element and the vector
    // never reallocates under them; no lock is needed.
    std::vector<ResultSubmission::Outcome> outcomes(records.size());
    std::vector<std::thread> computers;
    // The index is captured by value because the loop changes it while the threads run. The rest
    // is captured by reference and outlives the threads, which are joined below.
    for (std::size_t k = 0; k < records.size(); ++k)
        computers.emplace_back(
            [&, k] { outcomes[k] = submitResultRecord(kSubmit, records[k]).outcome; });
    // The outcomes may be read only after every thread is joined.
    for (std::thread& computer : computers)
        computer.join();
    QStringList ids;
    for (std::size_t k = 0; k < records.size(); ++k) {
        EXPECT_EQ(outcomes[k], ResultSubmission::Outcome::Written) << k;
        ids << QLatin1Char('\'') + records[k].attempt + QLatin1Char('\'');
    }
    // The counts are limited to these 30 ids, since other tests leave rows in the same tables.
    const QString among = " WHERE attempt IN (" + ids.join(',') + ")";
    EXPECT_EQ(reviewCount("SELECT count(*) FROM orvik.attempts" + among), 30);
    EXPECT_EQ(reviewCount("SELECT count(*) FROM orvik.answers" + among), 30 * 30);
}

TEST(ResultServer, aStoppedServerIsReportedAndTheRetryAfterItsRestartSucceeds) {
    const ResultRecord record = sampleRecord(5);
    ASSERT_NO_FATAL_FAILURE(runServerControl("stop -m fast"));
    const ResultSubmission failed = submitResultRecord(kSubmit, record, 3);
    // The server is started again before the failed outcome is checked, so a failed expectation
    // cannot leave it stopped for the tests that follow.
    ASSERT_NO_FATAL_FAILURE(runServerControl("start"));
    EXPECT_EQ(failed.outcome, ResultSubmission::Outcome::Failed);
    EXPECT_TRUE(failed.error.startsWith("Не удалось подключиться к серверу результатов"))
        << failed.error.toStdString();
    // The same record is sent again. Written, and not AlreadyThere, shows that the failed try had
    // stored nothing under this id.
    const ResultSubmission retried = submitResultRecord(kSubmit, record);
    EXPECT_EQ(retried.outcome, ResultSubmission::Outcome::Written) << retried.error.toStdString();
    EXPECT_EQ(reviewCount("SELECT count(*) FROM orvik.answers" + attemptCondition(record)), 5);
}

// The postmaster's process id, from its lock file in the data folder.
pid_t postmasterPid() {
    // PostgreSQL keeps the process id on the first line of this file. A file that cannot be
    // opened, or a line that is no number, gives 0. The caller must rule that out, because kill
    // with a process id of 0 signals the caller's whole process group.
    QFile lock(qEnvironmentVariable("ORVIK_TEST_PG_DATA") + QStringLiteral("/postmaster.pid"));
    if (!lock.open(QIODevice::ReadOnly))
        return 0;
    return static_cast<pid_t>(lock.readLine().trimmed().toLongLong());
}

TEST(ResultServer, aServerThatNeverAnswersIsGivenUpOnWithAMessage) {
    const pid_t server = postmasterPid();
    ASSERT_GT(server, 0);
    // A stopped process keeps its listening socket but answers nobody, so the client is left
    // waiting. That differs from a server that is shut down, where the connection is refused at
    // once.
    ASSERT_EQ(kill(server, SIGSTOP), 0);
    const ResultSubmission sent = submitResultRecord(kSubmit, sampleRecord(2), 2);
    // The server is woken before any check, with nothing in between that could leave the test
    // early and keep it frozen.
    kill(server, SIGCONT);
    EXPECT_EQ(sent.outcome, ResultSubmission::Outcome::Failed);
    EXPECT_TRUE(sent.error.startsWith("Не удалось подключиться к серверу результатов"))
        << sent.error.toStdString();
}

TEST(ResultServer, aServerTooSlowToTakeTheAttemptIsGivenUpOnAndTheAttemptIsNotHalfWritten) {
    // Another session holds the attempts table, so that the insert waits for it.
    QProcess holder;
    // ACCESS EXCLUSIVE conflicts with every other table lock, the one an INSERT takes included.
    // The sleep keeps the transaction, and with it the lock, open for up to 60 seconds.
    holder.start(qEnvironmentVariable("ORVIK_TEST_PG_ADMIN"),
                 {"-c", "BEGIN; LOCK orvik.attempts IN ACCESS EXCLUSIVE MODE; "
                        "SELECT pg_sleep(60); COMMIT;"});
    ASSERT_TRUE(holder.waitForStarted());
    // This asks the view of locks and not the attempts table itself, since a count of that table
    // would wait behind the very lock it looks for.
    const QString held =
        QStringLiteral("SELECT count(*) FROM pg_locks WHERE relation = 'orvik.attempts'::regclass "
                       "AND mode = 'AccessExclusiveLock' AND granted");
    // A started process does not yet hold the lock, so the test polls until it is granted. The
    // pauses add up to 600 * 50 ms = 30 seconds at most.
    for (int looks = 0; looks < 600 && reviewCount(held) != 1; ++looks)
        QThread::msleep(50);
    const ResultRecord record = sampleRecord(2);
    const ResultSubmission sent = submitResultRecord(kSubmit, record, 1);
    // The holder's session sleeps on in the server after its client is gone: ended there.
    QProcess ender;
    // The text of this query contains the searched words too, so the comparison with
    // pg_backend_pid keeps the session from ending itself.
    ender.start(qEnvironmentVariable("ORVIK_TEST_PG_ADMIN"),
                {"-c", "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                       "WHERE query LIKE '%LOCK orvik.attempts%' AND pid <> pg_backend_pid()"});
    ASSERT_TRUE(ender.waitForFinished());
    // The client must be gone before its QProcess is destroyed at the end of the test.
    holder.waitForFinished();
    EXPECT_EQ(sent.outcome, ResultSubmission::Outcome::Failed);
    EXPECT_TRUE(sent.error.startsWith("Сервер результатов не принял запись"))
        << sent.error.toStdString();
    // Counted after the lock is released, when an insert still waiting in the server could have
    // gone through.
    EXPECT_EQ(reviewCount("SELECT count(*) FROM orvik.answers" + attemptCondition(record)), 0);
}

TEST(ResultServer, aServiceNameThatCouldAddConnectionKeywordsIsRefused) {
    // The names bring in a space with a second keyword, an equals sign, quotes and a semicolon.
    // Each is tried on the check itself and on the submission, which has to refuse it on its own.
    for (const char* name : {"orvik-submit host=elsewhere", "a=b", "", "'quoted'", "x;y"}) {
        EXPECT_FALSE(isValidServiceName(QString::fromUtf8(name))) << name;
        const ResultSubmission sent = submitResultRecord(QString::fromUtf8(name), sampleRecord(1));
        EXPECT_EQ(sent.outcome, ResultSubmission::Outcome::Failed) << name;
    }
    // A check that refused every name would pass the loop above; this line rules that out.
    EXPECT_TRUE(isValidServiceName(kSubmit));
}

// Attempts of one version with figures of every kind: a question nobody answers right, one
// everybody does, the rest at random, ticks of every variant.
std::vector<ResultRecord> classOfAttempts(const QString& sha256, int students) {
    // The seed is fixed, and the generator's sequence is laid down by the C++ standard, so each
    // run and each call gives the same ticks. The draws are used through % 2 because the results
    // of the standard distributions may differ between libraries.
    std::mt19937 draw(20261225);
    std::vector<ResultRecord> records;
    for (int s = 0; s < students; ++s) {
        // With 0 questions the record comes without answers and with a score of 0, so the loop
        // below builds both from nothing and the number of questions is set by hand.
        ResultRecord record = sampleRecord(0, QStringLiteral("Ученик %1").arg(s));
        record.test.sha256 = sha256;
        record.test.questions = 6;
        // Each student finishes one second after the one before, so the finish times are distinct
        // and follow the order of the vector.
        record.finished = record.started.addSecs(60 + s);
        for (int q = 1; q <= 6; ++q) {
            ResultAnswer answer;
            answer.question = q;
            answer.shown = q;
            answer.variants = {1, 2, 3, 4};
            answer.right = {1, 3};
            if (q == 1) {
                answer.ticked = {2};
            } else if (q == 2) {
                answer.ticked = {1, 3};
            } else {
                // Ticks are added in rising order, so the plain vector comparison below is enough.
                // Of the 16 possible sets only {1, 3} is right; the empty set can occur as well.
                for (int v = 1; v <= 4; ++v) {
                    if (draw() % 2)
                        answer.ticked.push_back(v);
                }
            }
            answer.correct = answer.ticked == answer.right;
            record.score.right += answer.correct ? 1 : 0;
            record.answers.push_back(answer);
        }
        record.score.of = 6;
        records.push_back(record);
    }
    return records;
}

void expectNear(const std::optional<double>& server, const std::optional<double>& folder,
                const char* what) {
    // A figure missing on both sides counts as agreement, one missing on a single side does not.
    // The values are read only after this check.
    ASSERT_EQ(server.has_value(), folder.has_value()) << what;
    if (server) {
        // The tolerance allows for rounding, which depends on the order of the additions.
        EXPECT_NEAR(*server, *folder, 1e-9) << what;
    }
}

TEST(ResultServer, theServersStatisticsEqualThoseOfAFolderHoldingTheSameRecords) {
    // This hash differs from the one sampleRecord sets, so the attempts of the other tests do not
    // enter these statistics.
    const QString sha256 = QString(63, QLatin1Char('b')) + QLatin1Char('1');
    const std::vector<ResultRecord> records = classOfAttempts(sha256, 40);
    QTemporaryDir folder;
    for (const ResultRecord& record : records) {
        // The very same record goes to the server and to the folder, attempt id and times
        // included, so any difference further down comes from the reading or the computing.
        ASSERT_EQ(submitResultRecord(kSubmit, record).outcome, ResultSubmission::Outcome::Written);
        ASSERT_FALSE(writeResultRecord(systemFileSystem(), folder.path(), record));
    }
    ResultsGatherer gatherer;
    ASSERT_EQ(gatherer.gather({folder.path()}), 40) << gatherer.messages().join('\n').toStdString();
    const std::vector<TestVersion> versions = groupByTestVersion(gatherer.records());
    ASSERT_EQ(versions.size(), 1u);
    const TestStatistics fromFolder = computeStatistics(versions.front());

    ResultServerReader reader(kReview);
    const std::optional<TestStatistics> fromServer = reader.statistics(sha256, 6);
    ASSERT_TRUE(fromServer) << reader.error().toStdString();
    EXPECT_EQ(fromServer->attempts, 40);
    // Counts are compared exactly; only the derived figures get a tolerance.
    EXPECT_EQ(fromServer->scoreCounts, fromFolder.scoreCounts);
    expectNear(fromServer->mean, fromFolder.mean, "mean");
    expectNear(fromServer->median, fromFolder.median, "median");
    expectNear(fromServer->standardDeviation, fromFolder.standardDeviation, "deviation");
    expectNear(fromServer->alpha, fromFolder.alpha, "alpha");
    ASSERT_EQ(fromServer->perQuestion.size(), 6u);
    for (std::size_t q = 0; q < 6; ++q) {
        const QuestionStatistics& server = fromServer->perQuestion[q];
        const QuestionStatistics& local = fromFolder.perQuestion[q];
        EXPECT_EQ(server.attempts, local.attempts) << q;
        EXPECT_EQ(server.correct, local.correct) << q;
        EXPECT_EQ(server.ticks, local.ticks) << q;
        expectNear(server.facility, local.facility, "facility");
        expectNear(server.discrimination, local.discrimination, "discrimination");
    }
    EXPECT_FALSE(fromServer->perQuestion[0].discrimination) << "nobody is right: undefined";

    const std::optional<std::vector<ServerTestVersion>> held = reader.versions();
    ASSERT_TRUE(held) << reader.error().toStdString();
    // The server also holds versions sent by other tests, so this one is found by its hash and not
    // by its place or by the number of versions.
    const auto version = std::find_if(
        held->begin(), held->end(), [&](const ServerTestVersion& v) { return v.sha256 == sha256; });
    ASSERT_NE(version, held->end());
    EXPECT_EQ(version->attempts, 40);
    const std::optional<std::vector<ResultRecord>> listed = reader.attempts(sha256, 6);
    ASSERT_TRUE(listed) << reader.error().toStdString();
    ASSERT_EQ(listed->size(), 40u);
    // The first student has the earliest finish, 60 seconds after the start against 99 for the
    // last.
    EXPECT_EQ(listed->front().student.name, records.front().student.name);
    EXPECT_EQ(listed->back().answers.size(), 6u);
    // Index 1 is question 2, which classOfAttempts has everyone answer right.
    EXPECT_EQ(listed->back().answers[1].correct, true);
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// orvik-results' output and tables, the same whether it reads the server or a folder holding the
// same records.
TEST(ResultServer, orvikResultsGivesTheSameSummaryAndTablesFromTheServerAsFromAFolder) {
    QTemporaryDir scratch;
    const QString testPath = scratch.filePath("geografiya.orvik");
    TestData test;
    for (int q = 1; q <= 6; ++q) {
        // The first and third variants are right, in step with the {1, 3} that classOfAttempts
        // writes into its records. Change one and the other must follow.
        test.questions.push_back({"Вопрос " + std::to_string(q),
                                  {{"а", true}, {"б", false}, {"в", true}, {"г", false}}});
    }
    ASSERT_TRUE(saveTest(test, testPath.toStdString()));
    // The hash is taken from the saved file, since the attempts must carry the hash of the same
    // bytes that the program is given with --test.
    const QString sha256 = QString::fromLatin1(
        QCryptographicHash::hash(fileBytes(testPath), QCryptographicHash::Sha256).toHex());
    const QString folder = scratch.filePath("geografiya.results");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The returned vector lives until the loop ends, so its records may be changed in place.
    for (ResultRecord& record : classOfAttempts(sha256, 25)) {
        record.test.file = QStringLiteral("geografiya.orvik");
        ASSERT_EQ(submitResultRecord(kSubmit, record).outcome, ResultSubmission::Outcome::Written);
        ASSERT_FALSE(writeResultRecord(systemFileSystem(), folder, record));
    }
    // The name goes into the paths of both tables, so the second run does not overwrite those of
    // the first. The checks inside are EXPECT because the lambda returns the program's output.
    const auto run = [&](const QString& name, QStringList source) {
        QProcess program;
        program.start(QStringLiteral(ORVIK_RESULTS_PROGRAM),
                      QStringList{"--test", testPath, "--csv", scratch.filePath(name + ".csv"),
                                  "--questions-csv", scratch.filePath(name + "-questions.csv")} +
                          source);
        EXPECT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        return program.readAllStandardOutput();
    };
    const QByteArray fromServer = run("server", {"--service", kReview});
    const QByteArray fromFolder = run("folder", {folder});
    EXPECT_EQ(fromServer.toStdString(), fromFolder.toStdString());
    // The equality above would also hold for two outputs with the same mistake; this pins the
    // total to the 25 attempts sent.
    EXPECT_TRUE(fromServer.contains("Итого: попыток 25")) << fromServer.toStdString();
    EXPECT_EQ(fileBytes(scratch.filePath("server.csv")), fileBytes(scratch.filePath("folder.csv")));
    EXPECT_EQ(fileBytes(scratch.filePath("server-questions.csv")),
              fileBytes(scratch.filePath("folder-questions.csv")));

    QProcess refused;
    refused.start(QStringLiteral(ORVIK_RESULTS_PROGRAM), {"--service", "a host=b"});
    ASSERT_TRUE(refused.waitForFinished(60000));
    EXPECT_EQ(refused.exitCode(), 2);
}

} // namespace

int main(int argc, char** argv) {
    // Qt's database drivers and processes need an application object, so it is created before the
    // tests and outlives them all.
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
