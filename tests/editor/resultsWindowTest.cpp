// "Собирать результаты", "Результаты…" and the results window, in-process.

#include "editorFixture.h"
#include "frmResultsUnit.h"
#include "recordFixtures.h"
#include "resultsCharts.h"
#include "resultsTables.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gmock/gmock.h>

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Prompts are compared with the whole record of text, caption, icon, buttons and answer, so this
// helper fixes the four parts that the results messages share and a test supplies only the text.
Prompts::Message information(const QString& text) {
    return {text, QStringLiteral("Результаты"), Prompts::Icon::Information, Prompts::Buttons::Ok,
            Prompts::Answer::Ok};
}

Prompts::Message failure(const QString& text) {
    return {text, QStringLiteral("Ошибка!"), Prompts::Icon::Error, Prompts::Buttons::Ok,
            Prompts::Answer::Ok};
}

// The folder goes through toNativeSeparators because the message shows it that way: on Windows, a
// path held with forward slashes would not match the text on screen.
QString collectingMessage(const QString& folder) {
    return QStringLiteral("Результаты теста будут собираться в папку «%1»: каждая попытка — "
                          "отдельный файл. В классе тест и эта папка лежат в общей сетевой папке; "
                          "ученикам нужно разрешить создавать в ней файлы, но не читать чужие.")
        .arg(QDir::toNativeSeparators(folder));
}

// Reads the display text through the model the view holds, so the list follows the rows as they
// are ordered at that moment. That is what lets the tests check sorting by comparing whole lists;
// an empty model gives an empty list.
QStringList column(const QAbstractItemModel* model, int column) {
    QStringList values;
    for (int row = 0; row < model->rowCount(); ++row) {
        values.append(model->index(row, column).data().toString());
    }
    return values;
}

// Gives each test a two-question test file and the path of the results folder beside it. The
// folder itself is not made here, because whether it exists is what several tests set up or check.
class ResultsWindow : public EditorTest {
protected:
    QString testFile = path(QStringLiteral("geografiya.orvik"));
    QString results = path(QStringLiteral("geografiya.results"));
    // Ties an attempt record to this exact version of the test: a record with another hash belongs
    // to another version.
    QString sha256;

    void SetUp() override {
        writeTestFile(testFile,
                      {{"Столица Франции?", {{"Париж", true}, {"Лион"}}},
                       {"Самая длинная река", {{"Нил", true}, {"Дон"}}}},
                      "7", "География");
        // The hash is taken from the bytes read back from disk after writing. Rewriting the test
        // file later in a test would leave this value stale, and records written with it would no
        // longer belong to the opened test.
        QFile file(testFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        sha256 = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
    }

    // Puts one attempt record into the results folder. There should be one flag in correct for
    // each question, and minute must be two digits because it is pasted into the time: "20" gives
    // 08:20:00. Without a version, the record gets the hash of the current test file.
    void writeAttempt(const QString& name, std::vector<bool> correct, const QString& minute,
                      const QString& version = {}) {
        QJsonObject record = recordJson(name, correct, version.isEmpty() ? sha256 : version);
        record.insert("finished", QStringLiteral("2026-12-25T08:%1:00Z").arg(minute));
        writeRecord(results, record);
    }

    // Null until the window has been opened, which the tests use to check that nothing opened.
    TfrmResults* resultsWindow() const { return window->findChild<TfrmResults*>(); }
    // Call it only once the results window is open. EXPECT is used because the ASSERT macros need
    // a function that returns void; a wrong name is therefore reported by name, and null still
    // goes back to the caller.
    template <typename T> T* part(const QString& name) const {
        T* found = resultsWindow()->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // Asked of the view on every call, so a test never keeps a pointer to a model the view has
    // since replaced.
    QAbstractItemModel* attempts() const {
        return part<QTableView>(QStringLiteral("tblAttempts"))->model();
    }
    QAbstractItemModel* questions() const {
        return part<QTableView>(QStringLiteral("tblQuestions"))->model();
    }
};

TEST_F(ResultsWindow, CollectResultsMakesTheFolderBesideTheSavedTestOnce) {
    openFile(testFile);
    // The expected prompt is queued before the trigger, because the action asks and gets its reply
    // while trigger() is still running.
    prompts.expectMessage(information(collectingMessage(results)));
    trigger(QStringLiteral("mnuFileCollectResults"));
    EXPECT_TRUE(QFileInfo(results).isDir());
    // The folder exists now, so the same command only tells where the results go, in a different
    // text.
    prompts.expectMessage(
        information(QStringLiteral("Результаты этого теста уже собираются в папку «%1».")
                        .arg(QDir::toNativeSeparators(results))));
    trigger(QStringLiteral("mnuFileCollectResults"));
}

TEST_F(ResultsWindow, CollectResultsAsksToSaveATestWithoutAFileFirst) {
    const Prompts::Message saveFirst{
        QStringLiteral("Результаты собираются в папку рядом с файлом теста, а у этого теста ещё "
                       "нет файла. Сохранить тест?"),
        QStringLiteral("Результаты"), Prompts::Icon::Question, Prompts::Buttons::YesNo,
        Prompts::Answer::Yes};
    // The second argument is the reply the test gives. The Yes inside saveFirst is part of the
    // message being compared and stays the same whatever the reply.
    prompts.expectMessage(saveFirst, Prompts::Answer::No);
    trigger(QStringLiteral("mnuFileCollectResults"));
    EXPECT_TRUE(QDir(folder.path()).entryList({"*.results"}, QDir::Dirs).isEmpty());

    // Yes, then the save dialog dismissed: nothing saved, no folder.
    prompts.expectMessage(saveFirst, Prompts::Answer::Yes);
    prompts.expectFile(std::nullopt);
    trigger(QStringLiteral("mnuFileCollectResults"));
    EXPECT_TRUE(QDir(folder.path()).entryList({"*.results"}, QDir::Dirs).isEmpty());

    // The two refusals above must have left the test without a file, or the question would not
    // come a third time. The folder takes its name from the newly saved file: новый.orvik gives
    // новый.results.
    const QString saved = path(QStringLiteral("новый.orvik"));
    prompts.expectMessage(saveFirst, Prompts::Answer::Yes);
    prompts.expectFile(saved);
    prompts.expectMessage(information(collectingMessage(path(QStringLiteral("новый.results")))));
    trigger(QStringLiteral("mnuFileCollectResults"));
    EXPECT_TRUE(QFileInfo::exists(saved));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("новый.results"))).isDir());
}

TEST_F(ResultsWindow, AFileWhereTheFolderWouldBeIsReported) {
    openFile(testFile);
    // An empty file already holds the folder's name, so the folder cannot be created.
    QFile blocker(results);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    prompts.expectMessage(failure(QStringLiteral("Не удалось создать папку «%1»: под этим именем "
                                                 "уже есть файл.")
                                      .arg(QDir::toNativeSeparators(results))));
    trigger(QStringLiteral("mnuFileCollectResults"));
}

TEST_F(ResultsWindow, ShowsTheTestsAttemptsQuestionsAndChartsAndAddsNewRecords) {
    // The folder has to exist before the command runs: no folder choice is queued in this test, so
    // the window must find the one beside the test file by itself.
    ASSERT_TRUE(QDir().mkpath(results));
    // Of these five files only the first two count. "Другая версия" carries another hash;
    // "Подделка" carries the right hash but one answer for a test of two questions; broken.json is
    // not complete JSON.
    writeAttempt("Иванова", {true, true}, "20");
    writeAttempt("Петров", {true, false}, "21");
    writeAttempt("Другая версия", {true}, "22", QString(64, u'0'));
    writeAttempt("Подделка", {true}, "22");
    writeFile(QDir(results).filePath("broken.json"), "{");
    openFile(testFile);
    trigger(QStringLiteral("mnuFileResults"));
    ASSERT_NE(resultsWindow(), nullptr);
    EXPECT_TRUE(resultsWindow()->isVisible());
    EXPECT_EQ(resultsWindow()->windowTitle(), "Результаты — География, попыток: 2");

    EXPECT_EQ(column(attempts(), 0), (QStringList{"Иванова", "Петров"}));
    // The columns from 7 on hold the questions, one each.
    EXPECT_EQ(attempts()->headerData(7, Qt::Horizontal).toString(), "В1");
    EXPECT_EQ(column(questions(), 1), (QStringList{"Столица Франции?", "Самая длинная река"}));
    // Question 1 was answered correctly by 2 of 2, which is 100,0; question 2 by 1 of 2, which is
    // 50,0. Column 6 counts the choices of each variant: for question 2, one attempt chose variant
    // 1 and one chose variant 2.
    EXPECT_EQ(column(questions(), 4), (QStringList{"100,0", "50,0"}));
    EXPECT_EQ(column(questions(), 6), (QStringList{"1 — 2, 2 — 0", "1 — 1, 2 — 1"}));
    // The scores are 2 and 1, so the mean is 3 / 2 = 1,5. With an even number of attempts the
    // median is the mean of the middle two, here also 1,5.
    EXPECT_THAT(part<QLabel>("lblFigures")->text().toStdString(),
                HasSubstr("Попыток: 2. Средний балл: 1,5 из 2. Медиана: 1,5."));
    const auto* scores = part<BarChart>("chtScores");
    // A two-question test can score 0, 1 or 2, hence three bars with the score as index. One
    // attempt scored 1 and one scored 2.
    ASSERT_EQ(scores->bars().size(), 3u);
    EXPECT_EQ(scores->bars()[1].value, 1.0);
    EXPECT_EQ(scores->bars()[2].value, 1.0);
    EXPECT_EQ(part<BarChart>("chtFacility")->accessibleDescription(), "В1: 100 %; В2: 50 %");
    // Joined into one string so that the checks do not depend on the order of the messages.
    const std::string messages =
        column(part<QListView>("lstMessages")->model(), 0).join(u'\n').toStdString();
    EXPECT_THAT(messages, HasSubstr("broken.json» пропущена"));
    EXPECT_THAT(messages, HasSubstr("(Подделка) пропущена: её ответы не соответствуют"));

    // A click on a column's header sorts by it, numbers as numbers; the chooser above the table
    // does the same from the keyboard, and shows what a click chose.
    auto* view = part<QTableView>(QStringLiteral("tblAttempts"));
    auto* sortBy = part<QComboBox>(QStringLiteral("cmbSortAttempts"));
    auto* descending = part<QCheckBox>(QStringLiteral("cmbSortAttemptsDescending"));
    // The starting order is by finishing time, which is why Иванова (08:20) came before Петров
    // (08:21) above.
    EXPECT_EQ(sortBy->currentText(), "Окончание");
    const QRect header = view->horizontalHeader()->geometry();
    // The click goes to the header's viewport, which is the widget that receives mouse events in a
    // scroll area, at a point 5 pixels inside column 0 and halfway down.
    QTest::mouseClick(
        view->horizontalHeader()->viewport(), Qt::LeftButton, {},
        QPoint(view->horizontalHeader()->sectionViewportPosition(0) + 5, header.height() / 2));
    EXPECT_EQ(sortBy->currentText(), "Фамилия, имя");
    sortBy->setFocus();
    // Setting the index from code does not emit activated(), so the sorting cannot depend on that
    // signal. Ascending, Петров with 1 correct comes before Иванова with 2.
    sortBy->setCurrentIndex(5); // "Верно", as the arrow keys choose it
    EXPECT_EQ(column(attempts(), 0), (QStringList{"Петров", "Иванова"}));
    descending->toggle();
    EXPECT_EQ(column(attempts(), 0), (QStringList{"Иванова", "Петров"}));
    // Back to ascending, which the order expected after the new record relies on.
    descending->toggle();

    // A student finishes while the window is open: the folder's news brings the record in.
    writeAttempt("Сидоров", {false, false}, "23");
    // The news of a changed folder arrives through the event loop. This macro keeps the loop
    // running and checks again for up to 10 seconds, where a plain comparison would look too
    // early.
    QTRY_COMPARE_WITH_TIMEOUT(attempts()->rowCount(), 3, 10000);
    // Сидоров has 0 correct and comes first, so the chosen sorting also holds for a record that
    // arrives later.
    EXPECT_EQ(column(attempts(), 0), (QStringList{"Сидоров", "Петров", "Иванова"}));
    EXPECT_EQ(resultsWindow()->statistics().attempts, 3);
    EXPECT_EQ(resultsWindow()->windowTitle(), "Результаты — География, попыток: 3");
}

TEST_F(ResultsWindow, WithoutItsOwnFolderTheTeacherChoosesOneAndSeesEveryVersion) {
    // No test file is opened here, so there is no folder beside it and the command has to ask for
    // one. The chosen folder needs no .results ending.
    const QString chosen = path(QStringLiteral("другая"));
    ASSERT_TRUE(QDir().mkpath(chosen));
    // The two records differ in hash and in number of questions, one against two, so they form two
    // versions whose tables have different widths.
    writeRecord(chosen, recordJson("Старая", {true}, QString(64, u'1')));
    writeRecord(chosen, recordJson("Новая", {true, false}, QString(64, u'2')));
    // Dismissing the choice must open no window; the next trigger then asks again.
    prompts.expectFile(std::nullopt);
    trigger(QStringLiteral("mnuFileResults"));
    EXPECT_EQ(resultsWindow(), nullptr);

    prompts.expectFile(chosen);
    trigger(QStringLiteral("mnuFileResults"));
    ASSERT_NE(resultsWindow(), nullptr);
    EXPECT_EQ(resultsWindow()->folders(), QStringList{chosen});
    auto* versions = part<QComboBox>(QStringLiteral("cmbVersion"));
    ASSERT_EQ(versions->count(), 2);
    const int before = attempts()->columnCount();
    // Switches to whichever version is not shown, so the test does not depend on which one the
    // window picks first.
    versions->setCurrentIndex(versions->currentIndex() == 0 ? 1 : 0);
    EXPECT_NE(attempts()->columnCount(), before) << "another version, another set of questions";
}

TEST_F(ResultsWindow, SavesTheTablesWhereTheTeacherSaysButNeverIntoTheResultsFolder) {
    ASSERT_TRUE(QDir().mkpath(results));
    writeAttempt("Иванова", {true, true}, "20");
    openFile(testFile);
    trigger(QStringLiteral("mnuFileResults"));
    ASSERT_NE(resultsWindow(), nullptr);

    // The path lies beside the results folder, not in it, so saving is allowed.
    const QString csv = path(QStringLiteral("7а.csv"));
    prompts.expectFile(csv);
    QTest::mouseClick(part<QPushButton>("btnAttemptsCsv"), Qt::LeftButton);
    QFile written(csv);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // The first three bytes are the UTF-8 byte order mark, by which spreadsheet programs recognise
    // the encoding. Fields are separated by semicolons, which leaves the comma free as the decimal
    // mark.
    EXPECT_TRUE(bytes.startsWith("\xef\xbb\xbf"
                                 "Фамилия, имя;Класс;Компьютер;"));
    EXPECT_THAT(bytes.toStdString(), HasSubstr("\r\nИванова;7А;kab12-pc3;"));

    const QString questionsCsv = path(QStringLiteral("вопросы.csv"));
    prompts.expectFile(questionsCsv);
    part<QPushButton>("btnQuestionsCsv")->click();
    QFile questionsFile(questionsCsv);
    ASSERT_TRUE(questionsFile.open(QIODevice::ReadOnly));
    const std::string savedQuestions = questionsFile.readAll().toStdString();
    // One attempt, one correct, 100,0 per cent. The row is matched from line break to line break,
    // so a field too many would fail as well.
    EXPECT_THAT(savedQuestions, HasSubstr("\r\n1;Столица Франции?;1;1;100,0;\r\n"));
    EXPECT_THAT(savedQuestions, Not(HasSubstr("Отмечали")));

    const QString xlsx = path(QStringLiteral("7а.xlsx"));
    prompts.expectFile(xlsx);
    part<QPushButton>("btnXlsx")->click();
    QFile book(xlsx);
    ASSERT_TRUE(book.open(QIODevice::ReadOnly));
    // An .xlsx workbook is a ZIP archive, and those begin with the letters PK.
    EXPECT_TRUE(book.read(2) == "PK");

    // The listing is taken before the refused save and compared as a whole afterwards, so a stray
    // file under any name would show.
    const QStringList before = QDir(results).entryList(QDir::Files);
    prompts.expectFile(QDir(results).filePath(QStringLiteral("таблица.csv")));
    prompts.expectMessage(failure(QStringLiteral("Таблицу нельзя сохранить в папку результатов: "
                                                 "файл в ней был бы принят за запись попытки. "
                                                 "Выберите другую папку.")));
    part<QPushButton>("btnAttemptsCsv")->click();
    EXPECT_EQ(QDir(results).entryList(QDir::Files), before);

    // The folder "нет" is never created, so the file cannot be opened for writing and the message
    // gives the reason on its second line.
    const QString unwritable = path(QStringLiteral("нет/7а.csv"));
    prompts.expectFile(unwritable);
    prompts.expectMessage(
        failure(QStringLiteral("Не удалось записать файл «%1».\nПапка не найдена.")
                    .arg(QDir::toNativeSeparators(unwritable))));
    part<QPushButton>("btnAttemptsCsv")->click();
}

} // namespace
