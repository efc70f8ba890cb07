// The editor's results window over a results server, in-process: run by with-server.sh, which
// starts a scratch server with the services "orvik-submit" and "orvik-review".

#include "editorFixture.h"
#include "frmResultsUnit.h"
#include "resultFolder.h"
#include "resultServer.h"
#include "resultsCharts.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QUuid>
#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace {

const QString kSubmit = QStringLiteral("orvik-submit");
const QString kReview = QStringLiteral("orvik-review");

// Flattens a table into one list, the headings first and then the cells row by row, so that a
// single comparison covers headings, texts and row order. Only the displayed text is taken, not
// colours or other roles.
QStringList cells(const QAbstractItemModel* model) {
    QStringList all;
    for (int column = 0; column < model->columnCount(); ++column) {
        all.append(model->headerData(column, Qt::Horizontal).toString());
    }
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            all.append(model->index(row, column).data().toString());
        }
    }
    return all;
}

// Reads the messages from the list on the screen, so a test sees what the user would see. The rows
// are in the order of the list.
QStringList messages(const TfrmResults& window) {
    const auto* list = window.findChild<QListView*>(QStringLiteral("lstMessages"));
    QStringList texts;
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        texts.append(list->model()->index(row, 0).data().toString());
    }
    return texts;
}

void runServerControl(const char* action) {
    const QString control = qEnvironmentVariable("ORVIK_TEST_PG_CTL");
    ASSERT_FALSE(control.isEmpty()) << "ORVIK_TEST_PG_CTL is not set: run under with-server.sh";
    QProcess process;
    // The action is passed as one argument, so it must be a single word such as stop or start.
    process.start(control, {QString::fromLatin1(action)});
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

// Each test writes a test file of its own title, so that its version is its own on the shared
// server.
class ServerResultsWindow : public EditorTest {
protected:
    // These paths are set while the object is built, after the base fixture, so SetUp can already
    // use them.
    QString testFile = path(QStringLiteral("geografiya.orvik"));
    QString folderOfRecords = path(QStringLiteral("geografiya.results"));
    QString sha256;

    void SetUp() override {
        // The running test's name goes into the file as its title, which changes the bytes and so
        // the hash below. The three questions have 3, 2 and 2 variants, the first of each being
        // right, and attempt() relies on both facts.
        writeTestFile(testFile,
                      {{"Столица Франции?", {{"Париж", true}, {"Лион"}, {"Марсель"}}},
                       {"Самая длинная река", {{"Нил", true}, {"Дон"}}},
                       {"Самая высокая гора", {{"Эверест", true}, {"Эльбрус"}}}},
                      "7", testing::UnitTest::GetInstance()->current_test_info()->name());
        QFile file(testFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Taken from the written file, because the attempts have to carry the hash of the bytes
        // that the window is given.
        sha256 = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        // The folder must exist before submit() writes the first record into it.
        ASSERT_TRUE(QDir().mkpath(folderOfRecords));
    }

    // An attempt at the test, as the runner sends it: the first variant of each question is the
    // right one; a wrong answer ticks the second.
    ResultRecord attempt(const QString& name, const std::vector<bool>& correct, int minute,
                         const QString& version = {}) const {
        // The numbers of variants of the three questions in the file. The index wraps round, so a
        // longer list of answers would reuse them and not run past the end.
        static const std::vector<int> variantCounts{3, 2, 2};
        ResultRecord record;
        record.attempt = QUuid::createUuid().toString(QUuid::WithoutBraces);
        // Without a version the attempt belongs to this test's own file; a version given by the
        // caller places it under another hash.
        record.test = {QStringLiteral("geografiya.orvik"), version.isEmpty() ? sha256 : version,
                       QStringLiteral("7"), QStringLiteral("География"),
                       static_cast<int>(correct.size())};
        record.student = {name, QStringLiteral("7А")};
        record.computer = {QStringLiteral("kab12-pc3"), QStringLiteral("uchenik")};
        record.started = QDateTime(QDate(2026, 12, 25), QTime(8, 0), Qt::UTC);
        // Every attempt starts at 8:00, so the minute is both its length and its place among the
        // finish times.
        record.finished = record.started.addSecs(60 * minute);
        for (std::size_t q = 0; q < correct.size(); ++q) {
            ResultAnswer answer;
            answer.question = static_cast<int>(q) + 1;
            answer.shown = answer.question;
            for (int v = 1; v <= variantCounts[q % variantCounts.size()]; ++v) {
                answer.variants.push_back(v);
            }
            answer.right = {1};
            // For {true, false, true} the ticks are 1, 2 and 1, and the score comes to 2 of 3.
            answer.ticked = {correct[q] ? 1 : 2};
            answer.correct = correct[q];
            record.score.right += correct[q] ? 1 : 0;
            record.answers.push_back(answer);
        }
        record.score.of = static_cast<int>(correct.size());
        return record;
    }

    // Sends the attempt to the server, and the same record into the folder.
    void submit(const ResultRecord& record) {
        // The server comes first: if it does not take the record, the ASSERT returns and the
        // folder gets nothing, so the folder never holds an attempt that the server lacks.
        const ResultSubmission sent = submitResultRecord(kSubmit, record);
        ASSERT_EQ(sent.outcome, ResultSubmission::Outcome::Written) << sent.error.toStdString();
        ASSERT_FALSE(writeResultRecord(systemFileSystem(), folderOfRecords, record));
    }

    // Looks for the results window among the children of the editor's window. It is null as long
    // as there is none, so the caller checks it first.
    TfrmResults* resultsWindow() const { return window->findChild<TfrmResults*>(); }
    // The name must be that of an existing table, as the result of the search is used without a
    // check. The same holds for the labels in text().
    static QAbstractItemModel* table(const TfrmResults& results, const char* name) {
        return results.findChild<QTableView*>(QString::fromLatin1(name))->model();
    }
    static QString text(const TfrmResults& results, const char* name) {
        return results.findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
};

TEST_F(ServerResultsWindow, ShowsTheServersAttemptsOfTheTestOnScreenAsAFolderOfTheSameRecords) {
    submit(attempt("Иванова", {true, true, true}, 20));
    submit(attempt("Петров", {true, false, true}, 21));
    submit(attempt("Сидоров", {false, false, true}, 22));
    submit(attempt("Кузнецова", {true, false, false}, 23));
    // Another version of the test on the same server does not count.
    ASSERT_EQ(submitResultRecord(
                  kSubmit, attempt("Другая версия", {true, true, true}, 24, QString(64, u'e')))
                  .outcome,
              ResultSubmission::Outcome::Written);

    openFile(testFile);
    // The answer is prepared before the menu item is triggered, because the service name is asked
    // for while the trigger runs.
    prompts.expectInput(kReview);
    trigger(QStringLiteral("mnuFileServerResults"));
    TfrmResults* server = resultsWindow();
    ASSERT_NE(server, nullptr);
    EXPECT_TRUE(server->isVisible());
    EXPECT_EQ(server->service(), kReview);
    // The server is read while the event loop runs, so the rows are waited for, up to 30 seconds.
    // Four rows, not five, shows that the attempt of the other version was left out.
    QTRY_COMPARE_WITH_TIMEOUT(table(*server, "tblAttempts")->rowCount(), 4, 30000);

    // A second window over the folder serves as the model answer. It is compared right after it is
    // built, with no wait.
    const TfrmResults folder(prompts, QStringList{folderOfRecords}, testFile);
    EXPECT_EQ(cells(table(*server, "tblAttempts")), cells(table(folder, "tblAttempts")));
    EXPECT_EQ(cells(table(*server, "tblQuestions")), cells(table(folder, "tblQuestions")));
    EXPECT_EQ(text(*server, "lblFigures"), text(folder, "lblFigures"));
    EXPECT_EQ(server->windowTitle(), folder.windowTitle());
    // The two titles being equal says nothing of their text, so the expected wording is given
    // here, with the count of 4.
    EXPECT_EQ(server->windowTitle(), "Результаты — География, попыток: 4");
    EXPECT_EQ(table(*server, "tblQuestions")->index(0, 1).data().toString(), "Столица Франции?");
    EXPECT_EQ(text(*server, "lblTest"),
              "Тест «География» (№ 7, файл geografiya.orvik). Сервер результатов: orvik-review");
    // The charts are compared through their accessible descriptions, which can be read as text
    // without looking at pixels.
    for (const char* chart : {"chtScores", "chtFacility"}) {
        EXPECT_EQ(server->findChild<BarChart*>(chart)->accessibleDescription(),
                  folder.findChild<BarChart*>(chart)->accessibleDescription())
            << chart;
    }
    EXPECT_TRUE(messages(*server).isEmpty());

    // The tables save as the folder's do.
    const QString csv = path(QStringLiteral("с сервера.csv"));
    // Each save asks for a file, so the path is prepared before the button is clicked, here and
    // for the workbook below.
    prompts.expectFile(csv);
    server->findChild<QPushButton*>(QStringLiteral("btnAttemptsCsv"))->click();
    const QString xlsx = path(QStringLiteral("с сервера.xlsx"));
    prompts.expectFile(xlsx);
    server->findChild<QPushButton*>(QStringLiteral("btnXlsx"))->click();
    QFile saved(csv);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_THAT(saved.readAll().toStdString(), HasSubstr("Кузнецова;7А;kab12-pc3"));
    EXPECT_TRUE(QFileInfo(xlsx).size() > 0);

    // A student finishes while the window is open: the next read brings the attempt in.
    submit(attempt("Смирнов", {false, true, false}, 25));
    // The new attempt is brought in by an explicit read; the row count then goes from 4 to 5.
    server->rescan();
    QTRY_COMPARE_WITH_TIMEOUT(table(*server, "tblAttempts")->rowCount(), 5, 30000);
    // The first folder window was built before the fifth record was written, so a new one is made
    // to compare with.
    const TfrmResults folderLater(prompts, QStringList{folderOfRecords}, testFile);
    EXPECT_EQ(cells(table(*server, "tblQuestions")), cells(table(folderLater, "tblQuestions")));
    EXPECT_EQ(text(*server, "lblFigures"), text(folderLater, "lblFigures"));
}

TEST_F(ServerResultsWindow, AStoppedServerIsReportedInTheWindowWhichKeepsWhatItHadRead) {
    submit(attempt("Иванова", {true, true, false}, 20));
    submit(attempt("Петров", {true, false, false}, 21));
    TfrmResults server(prompts, TfrmResults::Server{kReview}, testFile);
    // The two attempts must have been read before the server stops, as the test is about keeping
    // them.
    QTRY_COMPARE_WITH_TIMEOUT(table(server, "tblAttempts")->rowCount(), 2, 30000);

    runServerControl("stop");
    server.rescan();
    // The message is awaited while the server is still down. Started earlier, the server might
    // answer the read and no message would come.
    QTRY_VERIFY_WITH_TIMEOUT(!messages(server).isEmpty(), 30000);
    runServerControl("start");
    EXPECT_THAT(messages(server).join(u'\n').toStdString(),
                HasSubstr("Не удалось подключиться к серверу результатов «orvik-review»"));
    // The failed read must not empty the table or the figures: both still speak of the 2 attempts
    // read before.
    EXPECT_EQ(table(server, "tblAttempts")->rowCount(), 2);
    EXPECT_THAT(text(server, "lblFigures").toStdString(), HasSubstr("Попыток: 2."));

    // Back again: the message goes, and what arrived meanwhile is shown.
    submit(attempt("Сидоров", {false, false, false}, 22));
    server.rescan();
    QTRY_COMPARE_WITH_TIMEOUT(table(server, "tblAttempts")->rowCount(), 3, 30000);
    // The message has to disappear after a successful read, not stay beside fresh figures.
    EXPECT_TRUE(messages(server).isEmpty());
}

TEST_F(ServerResultsWindow, WithoutATestFileEveryVersionOnTheServerCanBeChosen) {
    const QString older(64, u'1');
    const QString newer(64, u'2');
    // One attempt goes to the older version and two to the newer, so the number of rows alone
    // tells which of them the window shows.
    ASSERT_EQ(submitResultRecord(kSubmit, attempt("Старая", {true}, 10, older)).outcome,
              ResultSubmission::Outcome::Written);
    ASSERT_EQ(submitResultRecord(kSubmit, attempt("Новая", {true, false}, 50, newer)).outcome,
              ResultSubmission::Outcome::Written);
    ASSERT_EQ(submitResultRecord(kSubmit, attempt("Новая 2", {false, false}, 51, newer)).outcome,
              ResultSubmission::Outcome::Written);
    TfrmResults server(prompts, TfrmResults::Server{kReview}, QString());
    auto* versions = server.findChild<QComboBox*>(QStringLiteral("cmbVersion"));
    QTRY_COMPARE_WITH_TIMEOUT(table(server, "tblAttempts")->rowCount(), 2, 30000);
    // isHidden asks about the box itself, so the answer does not depend on whether its window has
    // been shown.
    EXPECT_FALSE(versions->isHidden());
    // The one last finished comes first.
    EXPECT_EQ(versions->currentData().toString(), newer);
    EXPECT_EQ(versions->currentText(), "«География» (№ 7), попыток: 2");

    // The version is found by the hash kept as the item's data, because its position depends on
    // what else the server holds. The choice leads to another read, so the change from 2 rows to 1
    // is waited for.
    versions->setCurrentIndex(versions->findData(older));
    QTRY_COMPARE_WITH_TIMEOUT(table(server, "tblAttempts")->rowCount(), 1, 30000);
    EXPECT_EQ(table(server, "tblAttempts")->index(0, 0).data().toString(), "Старая");
    // The statistics must follow the choice as the table does: one attempt, not the two of the
    // version shown before.
    EXPECT_EQ(server.statistics().attempts, 1);
    // The read that follows the choice must not move the box back to the version that comes first.
    EXPECT_EQ(versions->currentData().toString(), older);
}

} // namespace
