/*
 * Takes the runner through whole attempts with a results folder beside the test file, and checks
 * the JSON record left there, the name and class asked for on the title page, and the dialogs
 * shown when a record cannot be written. A typical test opens a sample, types a name, answers,
 * confirms the result and reads the record back from disk. The failure tests rename the folder
 * away and back between steps. A result that could not be written stays pending in the window, and
 * they follow that state through restart, open and close.
 */
#include "attemptRecord.h"
#include "failingFileSystem.h"
#include "runnerFixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace {

const QString notSavedQuestion = QStringLiteral(
    "Результат не сохранён. Попробовать сохранить его ещё раз?\nЕсли ответить «Нет», результат "
    "будет потерян.");

// The last field is the default button. The answer a test gives is passed to expectMessage
// separately, so "Cancel" can be given to a message whose default is "Yes".
Prompts::Message notSaved() {
    return {notSavedQuestion, runnerText::caution, Prompts::Icon::Question,
            Prompts::Buttons::YesNoCancel, Prompts::Answer::Yes};
}

Prompts::Message saveFailed(const QString& reason) {
    return {QStringLiteral("Не удалось сохранить результат.\n") + reason, QStringLiteral("Ошибка!"),
            Prompts::Icon::Error, Prompts::Buttons::RetryCancel, Prompts::Answer::Retry};
}

const QString folderNotFound = QStringLiteral("Папка не найдена.");

// Two questions whose texts tell where each stands in the file: "В1" with "1а" (right), "1б",
// "1в"; "В2" with "2а", "2б" (right).
SampleTest twoQuestions() {
    SampleTest test;
    test.questions = {{"В1", {{"1а", true}, {"1б"}, {"1в"}}}, {"В2", {{"2а"}, {"2б", true}}}};
    return test;
}

// A runner whose file system lets a test look on at every call, over a test file with the
// folder of its results beside it.
class RunnerResults : public RunnerWindowTest {
protected:
    // The window is built anew over the file system declared in this class, so that its calls can
    // be watched. The results folder is made before a test file is opened, and a test that wants
    // none removes it first.
    RunnerResults() {
        window = std::make_unique<TfrmMainViewer>(watched, fileSystem);
        window->show();
        EXPECT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("t.results")));
    }
    // The window belongs to the base fixture, whose members are destroyed after fileSystem.
    // Without this reset the window would outlive the file system it was given.
    ~RunnerResults() override { window.reset(); }

    // The sample is written as t.orvik unless a test names it otherwise, and t.results is the
    // folder that goes with that name.
    QString results() const { return folder.filePath(QStringLiteral("t.results")); }

    QLineEdit* nameEdit() const { return control<QLineEdit>("edtStudentName"); }
    QLineEdit* classEdit() const { return control<QLineEdit>("edtStudentClass"); }
    // True only when both buttons are enabled; false means that at least one of them is blocked.
    bool mayGoOn() const {
        return control<QPushButton>("cmdNext")->isEnabled() &&
               control<QPushButton>("cmdDone")->isEnabled();
    }

    // Typed key by key, Cyrillic included (QTest::keyClicks takes Latin-1 only).
    static void typeText(QWidget* edit, const QString& text) {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &release);
        }
    }

    // Clearing first lets a second call replace the name instead of adding to it. Without a class
    // argument the class field ends up empty.
    void typeName(const QString& name, const QString& className = {}) {
        nameEdit()->clear();
        typeText(nameEdit(), name);
        classEdit()->clear();
        typeText(classEdit(), className);
    }

    // Expects the confirmation and no other message, so it suits attempts whose record is written
    // or not wanted. Tests of a failing save click the button themselves, after queuing the
    // failure messages behind the confirmation.
    void confirmResult() {
        expectConfirmation(runnerText::resultQuestion, Prompts::Answer::Yes);
        click("cmdDone");
        EXPECT_TRUE(prompts.allAnswered());
    }

    QStringList records(const QString& in) const {
        return QDir(in).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    }

    // The only record in the folder, read as JSON.
    QJsonObject onlyRecord(const QString& in) const {
        const QStringList names = records(in);
        EXPECT_EQ(names.size(), 1) << names.join(u' ').toStdString();
        // EXPECT_EQ does not stop the function, and ASSERT_EQ cannot be used in one that returns a
        // value. The empty object keeps constFirst() off an empty list and makes the caller's
        // comparisons fail.
        if (names.size() != 1)
            return {};
        QFile file(QDir(in).filePath(names.constFirst()));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    // Renaming makes the path vanish while the window still expects it; bringResultsBack()
    // restores the same folder under the old name.
    void moveResultsAway() {
        ASSERT_TRUE(
            QDir(folder.path()).rename(QStringLiteral("t.results"), QStringLiteral("away")));
    }
    void bringResultsBack() {
        ASSERT_TRUE(
            QDir(folder.path()).rename(QStringLiteral("away"), QStringLiteral("t.results")));
    }

    FailingFileSystem fileSystem;
};

TEST_F(RunnerResults, WithoutAResultsFolderTheRunnerAsksNoNameAndWritesNothing) {
    // The fixture has made this folder, so it must go before the test is opened.
    ASSERT_TRUE(QDir(results()).removeRecursively());
    openSample(twoQuestions());
    EXPECT_FALSE(control<QWidget>("pnlStudent")->isVisible());
    EXPECT_TRUE(mayGoOn());
    EXPECT_EQ(window->resultsFolder(), QString());
    confirmResult();
    EXPECT_EQ(memoText(), "\n\n\nВаш результат:\n\n0 из 2");
    // Hidden entries are listed too, so a temporary file left behind would show up here as well.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"t.orvik"});
}

TEST_F(RunnerResults, TheTitlePageAsksTheNameAndWaitsForAValidOne) {
    openSample(twoQuestions());
    ASSERT_TRUE(control<QWidget>("pnlStudent")->isVisible());
    EXPECT_EQ(control<QLabel>("lblStudentName")->buddy(), nameEdit());
    EXPECT_EQ(control<QLabel>("lblStudentClass")->buddy(), classEdit());
    EXPECT_EQ(control<QLabel>("lblStudentName")->text(), "&Фамилия, имя:");
    EXPECT_EQ(nameEdit()->accessibleName(), "Фамилия, имя");
    EXPECT_EQ(classEdit()->accessibleName(), "Класс");
    // A widget gets the keyboard focus only in an active window, so the focus checks have to wait
    // for activation.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_TRUE(nameEdit()->hasFocus());

    EXPECT_FALSE(mayGoOn());
    // Spaces alone are no name, while spaces around a real name do no harm.
    typeName(QStringLiteral("   "));
    EXPECT_FALSE(mayGoOn());
    typeName(QStringLiteral(" Петров Пётр "));
    EXPECT_TRUE(mayGoOn());
    // Tab goes on from the name to the class, then to "Результат" ("Предыдущий" is hidden).
    nameEdit()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(classEdit()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(control<QPushButton>("cmdDone")->hasFocus());
    // A pasted class with a tab in it, as assistive technology or the clipboard may set it.
    classEdit()->setText(QStringLiteral("7\tБ"));
    EXPECT_FALSE(mayGoOn());
    // With the class valid again, the refusal of the 101-letter name below is due to the name
    // alone.
    classEdit()->setText(QStringLiteral("7 Б"));
    EXPECT_TRUE(mayGoOn());
    nameEdit()->setText(QString(101, u'я'));
    EXPECT_FALSE(mayGoOn());

    nameEdit()->setText(QStringLiteral("Петров Пётр"));
    click("cmdNext");
    EXPECT_FALSE(control<QWidget>("pnlStudent")->isVisible()) << "only on the title page";
}

TEST_F(RunnerResults, TheRecordIsWrittenBeforeTheScoreShowsAndTellsTheWholeAttempt) {
    const QString path = writeTestFile(twoQuestions());
    open(path);
    // The spaces around the name must be gone from the record, while the class keeps its inner
    // space and quotation marks.
    typeName(QStringLiteral("  Иванова Мария "), QStringLiteral("7 «Б»"));
    click("cmdNext");
    // Box 0 is right for the first question ("1а") and wrong for the second ("2а"), which gives
    // the score 1 of 2.
    tick(answerBox(0));
    click("cmdNext");
    tick(answerBox(0));
    QString memoAtRename;
    // Looks at the question text at the moment the record is given its name. The score must not be
    // there yet, or the test taker could see it before the record exists.
    fileSystem.beforeEachCall = [&](std::string_view call) {
        if (call == "renameWithoutReplacing")
            memoAtRename = memoText();
    };
    confirmResult();

    EXPECT_FALSE(memoAtRename.contains(QStringLiteral("Ваш результат")))
        << memoAtRename.toStdString();
    EXPECT_EQ(memoText(), "\n\n\nВаш результат:\n\n1 из 2\nРезультат сохранён.");
    EXPECT_FALSE(window->resultUnsaved());
    const QJsonObject record = onlyRecord(results());
    EXPECT_EQ(record["format"], "orvik-result");
    EXPECT_EQ(record["student"], (QJsonObject{{"name", "Иванова Мария"}, {"class", "7 «Б»"}}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject test = record["test"].toObject();
    EXPECT_EQ(test["file"], "t.orvik");
    // The hash is compared with one taken from the file on disk, so it covers the exact bytes of
    // the test that was opened.
    EXPECT_EQ(test["sha256"], sha256Hex(file.readAll()));
    EXPECT_EQ(test["number"], "12");
    EXPECT_EQ(test["title"], "Дроби");
    EXPECT_EQ(test["questions"], 2);
    EXPECT_EQ(record["score"], (QJsonObject{{"right", 1}, {"of", 2}}));
    EXPECT_EQ(record["computer"].toObject()["user"], loginName());
    EXPECT_LE(record["started"].toString(), record["finished"].toString());
    const QString name = records(results()).constFirst();
    // The file name starts with the finishing time without its dashes and colons, so 10:20 becomes
    // 1020, and ends with a dash, the attempt and the extension.
    EXPECT_TRUE(name.startsWith(record["finished"].toString().remove(u'-').remove(u':')));
    EXPECT_TRUE(name.endsWith(u'-' + record["attempt"].toString() + ".json")) << name.toStdString();
}

// With both random orders, the record tells each question's file position, its place on screen
// and its variants as they were shown, whatever the draw.
TEST_F(RunnerResults, AShuffledTestIsRecordedInFileOrderWithTheOrderShown) {
    SampleTest test = twoQuestions();
    test.randomUnits = true;
    test.randomVariants = true;
    openSample(test);
    typeName(QStringLiteral("Сидоров"));
    std::map<int, std::pair<int, QJsonArray>> seen; // file question: page, variants shown
    for (int page = 1; page <= 2; ++page) {
        click("cmdNext");
        // The question texts are "В1" and "В2", so the last character gives the position in the
        // file whatever page it is shown on.
        const int question = memoText().back().digitValue();
        QJsonArray variants;
        for (QCheckBox* box : answerBoxes()) {
            const QString text = box->text();
            // The last letter gives the variant's number in the file, because а, б and в have
            // consecutive codes: "1в" gives 2 + 1 = 3.
            variants.append(static_cast<int>(text.back().unicode() - u'а') + 1);
            // The right variants are found by their text, since their places on screen change with
            // the draw. Both questions are therefore answered right on every run.
            if (text == "1а" || text == "2б")
                tick(box);
        }
        // Filled in the order of the pages but keyed by file position, which is how the record
        // lists its answers.
        seen[question] = {page, variants};
    }
    confirmResult();

    const QJsonObject record = onlyRecord(results());
    EXPECT_EQ(record["score"], (QJsonObject{{"right", 2}, {"of", 2}}));
    const QJsonArray answers = record["answers"].toArray();
    ASSERT_EQ(answers.size(), 2);
    for (int question = 1; question <= 2; ++question) {
        const QJsonObject answer = answers[question - 1].toObject();
        EXPECT_EQ(answer["question"], question);
        EXPECT_EQ(answer["shown"], seen[question].first);
        EXPECT_EQ(answer["variants"], seen[question].second);
        EXPECT_EQ(answer["ticked"], answer["right"]);
        EXPECT_EQ(answer["correct"], true);
    }
    // Right variants are numbered as in the file, not as shown: "1а" is variant 1 of its question
    // and "2б" is variant 2 of its own.
    EXPECT_EQ(answers[0].toObject()["right"], QJsonArray{1});
    EXPECT_EQ(answers[1].toObject()["right"], QJsonArray{2});
}

TEST_F(RunnerResults, AFolderNamedOnTheCommandLineWinsOverTheOneBesideTheTest) {
    QTemporaryDir named;
    // The folder is named before the test is opened. The one beside the test exists too, and has
    // to stay empty.
    window->collectResultsIn(named.path());
    openSample(twoQuestions());
    typeName(QStringLiteral("Сидоров"));
    confirmResult();
    EXPECT_EQ(records(results()), QStringList());
    EXPECT_EQ(onlyRecord(named.path())["student"].toObject()["name"], "Сидоров");
}

TEST_F(RunnerResults, EveryFurtherResultIsANewAttemptWithANewRecord) {
    openSample(twoQuestions());
    typeName(QStringLiteral("Сидоров"));
    confirmResult();
    expectConfirmation(runnerText::restartQuestion, Prompts::Answer::Yes);
    control<QAction>("mnuTestNew")->trigger();
    EXPECT_EQ(nameEdit()->text(), "Сидоров") << "the name stays for the next attempt";
    // No name is typed again: the confirmation can go through only because the name was kept.
    confirmResult();
    const QStringList names = records(results());
    ASSERT_EQ(names.size(), 2);
    // Dropping the part before the first dash removes the time, so 1020-7f.json leaves 7f.json.
    // The attempts must differ even when both end at the same moment.
    EXPECT_NE(names[0].section(u'-', 1), names[1].section(u'-', 1));
}

// The folder is gone when the result is asked for: the score shows all the same, the message
// says why, and "Повторить" writes the record once the folder is back.
TEST_F(RunnerResults, ARecordThatCannotBeWrittenIsToldAndWrittenOnRetry) {
    openSample(twoQuestions());
    typeName(QStringLiteral("Сидоров"));
    // The folder is moved only after the test was opened with it in place, so the failure comes at
    // the save and not at the opening.
    moveResultsAway();
    expectConfirmation(runnerText::resultQuestion, Prompts::Answer::Yes);
    prompts.expectMessage(saveFailed(folderNotFound), Prompts::Answer::Retry);
    prompts.expectMessage(saveFailed(folderNotFound), Prompts::Answer::Retry);
    int messages = 0;
    QStringList memoAtMessage;
    // Runs at each message: the confirmation first, then the two failures. The folder comes back
    // during the third, so the first retry fails again and the second one succeeds.
    watched.onMessage = [&] {
        memoAtMessage << memoText();
        if (++messages == 3)
            bringResultsBack();
    };
    click("cmdDone");

    EXPECT_TRUE(prompts.allAnswered());
    ASSERT_EQ(memoAtMessage.size(), 3);
    // Index 1 is the first failure message. The score is already on the window behind it, without
    // the line that says the result was saved.
    EXPECT_EQ(memoAtMessage[1], "\n\n\nВаш результат:\n\n0 из 2");
    EXPECT_EQ(memoText(), "\n\n\nВаш результат:\n\n0 из 2\nРезультат сохранён.");
    EXPECT_EQ(onlyRecord(results())["student"].toObject()["name"], "Сидоров");
    // All files are counted, hidden ones included, so the failed tries must have left nothing
    // beside the record.
    EXPECT_EQ(QDir(results()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// A result given up with "Отмена" is not lost silently: restarting, opening and closing ask
// first, and trying again is their default.
TEST_F(RunnerResults, AnUnwrittenResultAsksBeforeRestartOpenAndClose) {
    openSample(twoQuestions());
    typeName(QStringLiteral("Сидоров"));
    moveResultsAway();
    expectConfirmation(runnerText::resultQuestion, Prompts::Answer::Yes);
    prompts.expectMessage(saveFailed(folderNotFound), Prompts::Answer::Cancel);
    click("cmdDone");
    EXPECT_TRUE(window->resultUnsaved());
    EXPECT_EQ(memoText(), "\n\n\nВаш результат:\n\n0 из 2");

    // "Cancel" stops the command itself: no restart question, file dialog or exit question is
    // expected after it in these three steps.
    prompts.expectMessage(notSaved(), Prompts::Answer::Cancel);
    control<QAction>("mnuTestNew")->trigger();
    prompts.expectMessage(notSaved(), Prompts::Answer::Cancel);
    control<QAction>("mnuTestOpen")->trigger();
    prompts.expectMessage(notSaved(), Prompts::Answer::Cancel);
    EXPECT_FALSE(window->close());
    // Trying again while the folder is still gone says why once more.
    prompts.expectMessage(notSaved(), Prompts::Answer::Yes);
    // "Yes" to the question tries the save again. Cancelling the failure that follows counts as
    // staying, so the window does not close and the result is still pending.
    prompts.expectMessage(saveFailed(folderNotFound), Prompts::Answer::Cancel);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_TRUE(window->finished());
    EXPECT_TRUE(window->resultUnsaved());

    bringResultsBack();
    // Once the record is written the restart goes straight on, without the usual restart question.
    prompts.expectMessage(notSaved(), Prompts::Answer::Yes);
    control<QAction>("mnuTestNew")->trigger();
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_FALSE(window->finished()) << "written, the test starts again";
    EXPECT_EQ(records(results()).size(), 1);
}

TEST_F(RunnerResults, AResultGivenUpAtCloseIsNotWritten) {
    openSample(twoQuestions());
    typeName(QStringLiteral("Сидоров"));
    moveResultsAway();
    expectConfirmation(runnerText::resultQuestion, Prompts::Answer::Yes);
    prompts.expectMessage(saveFailed(folderNotFound), Prompts::Answer::Cancel);
    click("cmdDone");
    // With the folder back a record could be written, so its absence at the end is due to the
    // answer "No" alone.
    bringResultsBack();
    prompts.expectMessage(notSaved(), Prompts::Answer::No);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(records(results()), QStringList());
}

} // namespace
