#include "resultServer.h"
#include "runnerFixture.h"

#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

// Run by tests/server/with-server.sh, which starts a scratch server with the schema loaded and
// the services "orvik-submit" and "orvik-review".

namespace {

const QString kSubmit = QStringLiteral("orvik-submit");
const QString kReview = QStringLiteral("orvik-review");
const QString sending = QStringLiteral("Результат отправляется на сервер результатов…");
const QString savedLine = QStringLiteral("\nРезультат сохранён.");
const QString savedInFolderLine =
    QStringLiteral("\nСервер результатов недоступен: результат записан в папку результатов.");
const QString notSavedQuestion = QStringLiteral(
    "Результат не сохранён. Попробовать сохранить его ещё раз?\nЕсли ответить «Нет», результат "
    "будет потерян.");

Prompts::Message saveFailed(const QString& reason) {
    return {QStringLiteral("Не удалось сохранить результат.\n") + reason, QStringLiteral("Ошибка!"),
            Prompts::Icon::Error, Prompts::Buttons::RetryCancel, Prompts::Answer::Retry};
}

// "В1" with "1а" (right) and "1б"; "В2" with "2а" and "2б" (right).
SampleTest twoQuestions() {
    SampleTest test;
    test.questions = {{"В1", {{"1а", true}, {"1б"}}}, {"В2", {{"2а"}, {"2б", true}}}};
    return test;
}

// What the review role sees: one number, or -1 when the query failed.
long long reviewCount(const QString& sql, const QString& name) {
    ResultServerConnection connection(kReview);
    QString error;
    if (!connection.open(&error)) {
        ADD_FAILURE() << error.toStdString();
        return -1;
    }
    QSqlQuery query(connection.database());
    query.prepare(sql);
    query.addBindValue(name);
    if (!query.exec() || !query.next()) {
        ADD_FAILURE() << query.lastError().text().toStdString();
        return -1;
    }
    return query.value(0).toLongLong();
}

long long attemptsOf(const QString& name) {
    return reviewCount(QStringLiteral("SELECT count(*) FROM orvik.attempts WHERE student_name = ?"),
                       name);
}

long long answersOf(const QString& name) {
    return reviewCount(QStringLiteral("SELECT count(*) FROM orvik.answers JOIN orvik.attempts "
                                      "USING (attempt) WHERE student_name = ?"),
                       name);
}

// A runner that sends its results to the scratch server, over a test file with no results
// folder beside it unless a test makes one. Every test's student has a name of their own, since
// the server is shared by the whole program.
class RunnerServer : public RunnerWindowTest {
protected:
    RunnerServer() : student(QStringLiteral("Ученик ") + QUuid::createUuid().toString().mid(1, 8)) {
        window->sendResultsTo(kSubmit);
    }
    ~RunnerServer() override {
        window.reset();
        if (serverStopped)
            serverControl("start");
    }

    static void serverControl(const char* action) {
        const QString control = qEnvironmentVariable("ORVIK_TEST_PG_CTL");
        ASSERT_FALSE(control.isEmpty()) << "ORVIK_TEST_PG_CTL is not set: run under with-server.sh";
        QProcess process;
        process.start(control, QProcess::splitCommand(QString::fromLatin1(action)));
        ASSERT_TRUE(process.waitForFinished(60000));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    }
    void stopServer() {
        serverControl("stop -m fast");
        serverStopped = true;
    }
    void startServer() {
        serverControl("start");
        serverStopped = false;
    }

    // The student names themself and answers the first question right, the second wrong.
    void takeAttempt() {
        openSample(twoQuestions());
        EXPECT_TRUE(control<QWidget>("pnlStudent")->isVisible());
        EXPECT_FALSE(control<QPushButton>("cmdDone")->isEnabled());
        control<QLineEdit>("edtStudentName")->setText(student);
        click("cmdNext");
        tick(answerBox(0));
        click("cmdNext");
        tick(answerBox(0));
        expectConfirmation(runnerText::resultQuestion, Prompts::Answer::Yes);
    }

    // The reason the runner gives while the server is stopped: what the submission says.
    static QString serverDownReason() {
        ResultRecord nothing;
        return submitResultRecord(kSubmit, nothing, 10).error;
    }

    QString score() const { return QStringLiteral("\n\n\nВаш результат:\n\n1 из 2"); }

    const QString student;
    bool serverStopped = false;
};

TEST_F(RunnerServer, TheAttemptIsOnTheServerBeforeTheScoreShows) {
    takeAttempt();
    QString memoWhileSending;
    watched.onWorking = [&] { memoWhileSending = memoText(); };
    click("cmdDone");

    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_EQ(prompts.workingTexts, std::vector<QString>{sending});
    EXPECT_FALSE(memoWhileSending.contains(QStringLiteral("Ваш результат")));
    EXPECT_EQ(memoText(), score() + savedLine);
    EXPECT_FALSE(window->resultUnsaved());
    EXPECT_EQ(attemptsOf(student), 1);
    EXPECT_EQ(answersOf(student), 2);
    EXPECT_EQ(reviewCount(QStringLiteral("SELECT score_right * 10 + score_of FROM orvik.attempts "
                                         "WHERE student_name = ?"),
                          student),
              12);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"t.orvik"})
        << "nothing written beside the test";
}

// The server is down when the result is asked for: the score shows, the message says why, and
// "Повторить" sends the same attempt once the server is back.
TEST_F(RunnerServer, AStoppedServerIsToldAndTheRetryAfterItsRestartSendsTheAttempt) {
    takeAttempt();
    stopServer();
    const QString reason = serverDownReason();
    ASSERT_FALSE(reason.isEmpty());
    prompts.expectMessage(saveFailed(reason), Prompts::Answer::Retry);
    prompts.expectMessage(saveFailed(reason), Prompts::Answer::Retry);
    int messages = 0;
    QStringList memoAtMessage;
    watched.onMessage = [&] {
        memoAtMessage << memoText();
        if (++messages == 3)
            startServer();
    };
    click("cmdDone");

    EXPECT_TRUE(prompts.allAnswered());
    ASSERT_EQ(memoAtMessage.size(), 3);
    EXPECT_EQ(memoAtMessage[1], score());
    EXPECT_EQ(prompts.workingTexts.size(), 3U);
    EXPECT_EQ(memoText(), score() + savedLine);
    EXPECT_EQ(attemptsOf(student), 1);
    EXPECT_EQ(answersOf(student), 2);
}

// Given up with "Отмена", the attempt is not lost: closing asks first, and its default sends it.
TEST_F(RunnerServer, AnAttemptNotSentAsksBeforeClosingAndIsSentThen) {
    takeAttempt();
    stopServer();
    const QString reason = serverDownReason();
    prompts.expectMessage(saveFailed(reason), Prompts::Answer::Cancel);
    click("cmdDone");
    EXPECT_TRUE(window->resultUnsaved());
    EXPECT_EQ(memoText(), score());

    startServer();
    prompts.expectMessage({notSavedQuestion, runnerText::caution, Prompts::Icon::Question,
                           Prompts::Buttons::YesNoCancel, Prompts::Answer::Yes},
                          Prompts::Answer::Yes);
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_EQ(attemptsOf(student), 1);
}

// With a results folder beside the test, what the server does not take lands there, and the
// memo says so; the server never gets it later.
TEST_F(RunnerServer, AServerDownWithAFolderBesideTheTestLeavesTheRecordInTheFolder) {
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("t.results")));
    takeAttempt();
    stopServer();
    click("cmdDone");

    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_EQ(memoText(), score() + savedLine + savedInFolderLine);
    EXPECT_FALSE(window->resultUnsaved());
    const QStringList records =
        QDir(folder.filePath(QStringLiteral("t.results"))).entryList({"*.json"}, QDir::Files);
    EXPECT_EQ(records.size(), 1);
    startServer();
    EXPECT_EQ(attemptsOf(student), 0);

    // The next attempt, the server up again, goes to the server.
    expectConfirmation(runnerText::restartQuestion, Prompts::Answer::Yes);
    control<QAction>("mnuTestNew")->trigger();
    expectConfirmation(runnerText::resultQuestion, Prompts::Answer::Yes);
    click("cmdDone");
    EXPECT_EQ(memoText(), QStringLiteral("\n\n\nВаш результат:\n\n0 из 2") + savedLine);
    EXPECT_EQ(attemptsOf(student), 1);
}

// Neither the server nor the named folder takes the record: the message gives both reasons, and
// the retry that finds the folder back writes it there.
TEST_F(RunnerServer, NeitherServerNorFolderTellsBothAndTheRetryUsesTheFolder) {
    const QString named = folder.filePath(QStringLiteral("class"));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("class")));
    window->collectResultsIn(named);
    takeAttempt();
    ASSERT_TRUE(QDir(named).removeRecursively());
    stopServer();
    const QString reason =
        serverDownReason() +
        QStringLiteral("\nНе удалось записать результат и в папку результатов: Папка не найдена.");
    prompts.expectMessage(saveFailed(reason), Prompts::Answer::Retry);
    int messages = 0;
    watched.onMessage = [&] {
        if (++messages == 2)
            QDir(folder.path()).mkdir(QStringLiteral("class"));
    };
    click("cmdDone");

    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_EQ(memoText(), score() + savedLine + savedInFolderLine);
    EXPECT_EQ(QDir(named).entryList({"*.json"}, QDir::Files).size(), 1);
}

} // namespace
