/*
 * Runs the runner's commands for the result, restart, open and exit through their buttons and menu
 * items, and checks what the window shows against what the loaded test holds. Confirmations,
 * messages and file choices are scripted in prompts before the command that raises them, so their
 * order matters. The tests cover a refused confirmation, which must change nothing, and a failed
 * opening, which must leave the window as it was at start-up. Others go through the file system's
 * failing calls one by one and look at the open dialog itself.
 */
#include "runnerFixture.h"
#include "testFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

// Adds a snapshot of window and loaded test together, so that two calls can be compared to show
// that a command changed neither.
class RunnerCommands : public RunnerWindowTest {
protected:
    // What the test taker sees and what has been recorded.
    QStringList snapshot() const {
        QStringList state{caption(), memoText()};
        for (const QCheckBox* box : answerBoxes())
            state << box->objectName() + (box->isChecked() ? " ticked" : " empty");
        state << shownButtons();
        // The ticks are read from the test itself and for every question, not just the page on
        // screen. A question of three variants with the second ticked gives its text followed by
        // ":010".
        for (const auto& unit : window->test().Units) {
            QString ticks = QString::fromStdString(unit->Text) + ":";
            for (const auto& variant : unit->Variants)
                ticks += variant->Checked ? '1' : '0';
            state << ticks;
        }
        state << QStringLiteral("finished %1").arg(window->finished());
        return state;
    }
};

const Prompts::Message openFailed{"Не удалось открыть файл", "Ошибка!", Prompts::Icon::Error,
                                  Prompts::Buttons::Ok, Prompts::Answer::Ok};
const Prompts::Message notATestFile{
    "Файл не является файлом Orvik,\nлибо его версия отличается от текущей (01).", "Ошибка",
    Prompts::Icon::Warning, Prompts::Buttons::Ok, Prompts::Answer::Ok};
// The runner's refusal of a test with a question beyond its limit of 1000 variants.
Prompts::Message tooManyVariants(int question, const char* variants) {
    // The limit is written with a no-break space between the thousands. The escape takes exactly
    // four hex digits, so the three zeros after it are text. The count comes in as text because it
    // is grouped the same way.
    return {QStringLiteral("В вопросе %1 этого теста слишком много вариантов ответа: %2. Orvik "
                           "показывает не больше 1\u00a0000 вариантов в вопросе. Тест из этого "
                           "файла не загружен.")
                .arg(question)
                .arg(QString::fromUtf8(variants)),
            "Ошибка", Prompts::Icon::Warning, Prompts::Buttons::Ok, Prompts::Answer::Ok};
}
const Prompts::Message damagedTestFile{QString::fromUtf8(kDamagedTestFileMessage), "Ошибка",
                                       Prompts::Icon::Warning, Prompts::Buttons::Ok,
                                       Prompts::Answer::Ok};

TEST_F(RunnerCommands, TheResultCountsTheQuestionsAnsweredExactlyRight) {
    SampleTest test;
    test.questions = {
        {"Все правильные отмечены", {{"а", true}, {"б"}}},
        {"Два правильных", {{"а", true}, {"б", true}, {"в"}}},
        {"Лишняя галочка", {{"а", true}, {"б"}}},
        {"Нет правильных, ничего не отмечено", {{"а"}, {"б"}}},
        {"Не хватает галочки", {{"а", true}, {"б", true}}},
    };
    openSample(test);
    // Box indices for each page in turn. The first, second and fourth questions match their right
    // answers exactly; the third has a tick too many and the fifth lacks one, hence 3 of 5.
    const std::vector<std::vector<int>> ticks = {{0}, {0, 1}, {0, 1}, {}, {0}};
    for (const auto& page : ticks) {
        click("cmdNext");
        for (int k : page)
            tick(answerBox(k));
    }

    expectConfirmation(runnerText::resultQuestion, Prompts::Answer::Yes);
    click("cmdDone");
    EXPECT_EQ(memoText(), "\n\n\nВаш результат:\n\n3 из 5");
    EXPECT_TRUE(answerBoxes().empty());
    EXPECT_EQ(shownButtons(), "---");
    EXPECT_EQ(caption(), "Orvik - вопрос 5 из 5") << "the caption keeps the page";
    EXPECT_EQ(window->currentQuestion(), 5);
}

TEST_F(RunnerCommands, TheResultFromTheTitlePageCountsUnvisitedQuestionsUnticked) {
    SampleTest test;
    // No page is visited, so nothing is ticked. The first question misses its right answer, while
    // the other two have none to miss and count as right: 2 of 3.
    test.questions = {{"С правильным ответом", {{"а", true}, {"б"}}},
                      {"Без правильных", {{"а"}, {"б"}}},
                      {"Без вариантов", {}}};
    openSample(test);
    expectConfirmation(runnerText::resultQuestion, Prompts::Answer::Yes);
    click("cmdDone");
    EXPECT_EQ(memoText(), "\n\n\nВаш результат:\n\n2 из 3");
    EXPECT_EQ(caption(), "Orvik - вопрос 0 из 3");
}

TEST_F(RunnerCommands, NoToAConfirmationChangesNothing) {
    openSample(threeQuestions());
    click("cmdNext");
    click("cmdNext");
    tick(answerBox(2));
    const QStringList before = snapshot();
    // Compared with the count after the loop: a refused "open" must stop before the file dialog.
    const int fileDialogsBefore = prompts.fileDialogs;

    struct Command {
        const char* name;
        QString question;
        std::function<void()> run;
    };
    const Command commands[] = {
        {"result", runnerText::resultQuestion, [this] { click("cmdDone"); }},
        {"restart", runnerText::restartQuestion,
         [this] { control<QAction>("mnuTestNew")->trigger(); }},
        {"open", runnerText::openQuestion, [this] { control<QAction>("mnuTestOpen")->trigger(); }},
    };
    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        // The snapshot is taken once, before the loop, so a change made by one command would also
        // show in the commands after it.
        expectConfirmation(command.question, Prompts::Answer::No);
        command.run();
        EXPECT_TRUE(prompts.allAnswered());
        EXPECT_EQ(snapshot(), before);
    }
    EXPECT_EQ(prompts.fileDialogs, fileDialogsBefore);
}

TEST_F(RunnerCommands, RestartClearsEveryTickAndStartsAgainAfterTheResult) {
    openSample(threeQuestions());
    click("cmdNext");
    tick(answerBox(0));
    tick(answerBox(1));
    click("cmdNext");
    tick(answerBox(2));
    expectConfirmation(runnerText::resultQuestion, Prompts::Answer::Yes);
    click("cmdDone");

    expectConfirmation(runnerText::restartQuestion, Prompts::Answer::Yes);
    control<QAction>("mnuTestNew")->trigger();
    EXPECT_EQ(caption(), "Orvik - вопрос 0 из 3");
    EXPECT_EQ(memoText(), "\n\n\n12\n\nДроби");
    EXPECT_EQ(shownButtons(), "-DN");
    // Boxes exist only for the page on screen, so the ticks of all the questions are checked in
    // the test itself, and the boxes of the first page after it.
    for (const auto& unit : window->test().Units)
        for (const auto& variant : unit->Variants)
            EXPECT_FALSE(variant->Checked) << unit->Text << " / " << variant->Text;
    click("cmdNext");
    for (QCheckBox* box : answerBoxes())
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
}

TEST_F(RunnerCommands, RestartFromATickedBoxKeepsTheKeyboardInTheWindow) {
    openSample(threeQuestions());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    click("cmdNext");
    // Restart leaves the page this box belongs to. The focus has to pass to a control that stays,
    // or the keyboard would no longer reach the window.
    answerBox(0)->setFocus();
    expectConfirmation(runnerText::restartQuestion, Prompts::Answer::Yes);
    control<QAction>("mnuTestNew")->trigger();
    EXPECT_EQ(QApplication::focusWidget(), control<QPlainTextEdit>("Question"));
}

TEST_F(RunnerCommands, ATestWithoutQuestionsShowsTheChooseTestPageAndRestartAsksNothing) {
    SampleTest empty; // with a number and a title, which are not shown
    openSample(empty);
    EXPECT_EQ(caption(), "Orvik - вопрос 0 из 0");
    EXPECT_EQ(memoText(), "\n\n\nВыберите тест");
    EXPECT_EQ(shownButtons(), "---");

    // No confirmation is queued here: with no questions there are no answers to lose, so restart
    // must not ask.
    control<QAction>("mnuTestNew")->trigger();
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(memoText(), "\n\n\nВыберите тест");
    EXPECT_EQ(shownButtons(), "---");
}

TEST_F(RunnerCommands, AFailedOpenIsReportedAndLeavesTheEmptyStartUpState) {
    struct Case {
        const char* name;
        // A function and not a path, so that each file is written when its own case runs.
        std::function<QString()> chooseFile; // the path the dialog returns
        std::vector<Prompts::Message> messages;
    };
    const Case cases[] = {
        {"a file of another kind",
         [this] {
             // Splitting the literal ends the hex escape before the text, whatever letter the text
             // begins with.
             return writeBytes(QByteArray("\x0b"
                                          "Hello world, not a test"),
                               "a.orvik");
         },
         {notATestFile, openFailed}},
        {"a damaged test file",
         [this] {
             const QString path = writeTestFile(threeQuestions(), "damaged.orvik");
             QFile file(path);
             EXPECT_TRUE(file.resize(file.size() - 1)) << "cut inside the last item";
             return path;
         },
         {damagedTestFile, openFailed}},
        {"a file that does not exist",
         [this] { return folder.filePath(QStringLiteral("missing.orvik")); },
         {openFailed}},
        {"a question of more variants than the runner shows",
         [this] {
             SampleTest test = threeQuestions();
             // One variant over the limit of 1000, in the second question. The third has even
             // more, so the message must name the first question that breaks the limit, not the
             // largest.
             test.questions[1].variants.resize(1001, {"г"});
             test.questions[2].variants.resize(1002, {"д"});
             return writeTestFile(test, "many.orvik");
         },
         {tooManyVariants(2, "1\u00a0001"), openFailed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openSample(threeQuestions());
        click("cmdNext");
        tick(answerBox(1));

        expectConfirmation(runnerText::openQuestion, Prompts::Answer::Yes);
        prompts.expectFile(c.chooseFile());
        for (const Prompts::Message& message : c.messages)
            prompts.expectMessage(message);
        // Behind the reader's message and ours the questions are already gone: nothing left on
        // the window (a box, "Следующий") may still point at them.
        QStringList behindMessages;
        // Records the window behind each message as it appears. The first is the confirmation,
        // when the old test must still be whole; the others come after its questions are gone.
        watched.onMessage = [&] {
            behindMessages << caption() + " " + shownButtons() +
                                  QStringLiteral(" boxes %1").arg(answerBoxes().size());
        };
        control<QAction>("mnuTestOpen")->trigger();
        // The callback holds a reference to behindMessages, which ends with this pass of the loop.
        // Left in place, it would write to a dead list at the next message.
        watched.onMessage = nullptr;
        EXPECT_TRUE(prompts.allAnswered());
        // One entry for the confirmation and one for each message of the case.
        ASSERT_EQ(behindMessages.size(), 1 + static_cast<qsizetype>(c.messages.size()));
        EXPECT_EQ(behindMessages.front(), "Orvik - вопрос 1 из 3 PDN boxes 3");
        for (qsizetype m = 1; m < behindMessages.size(); ++m)
            EXPECT_EQ(behindMessages[m], "Orvik - вопрос 0 из 0 --- boxes 0");

        EXPECT_EQ(window->test().UnitCount, 0);
        EXPECT_EQ(window->currentQuestion(), 0);
        EXPECT_EQ(caption(), "Orvik - вопрос 0 из 0");
        EXPECT_EQ(memoText(), "\n\n\nВыберите тест");
        EXPECT_EQ(shownButtons(), "---");
        EXPECT_TRUE(answerBoxes().empty());
        control<QAction>("mnuTestNew")->trigger(); // nothing loaded: asks nothing
    }
}

// Each read of the file failing in turn: the message, and the empty window of start-up.
TEST_F(RunnerCommands, EachFailingReadOfTheFileLeavesNoTestBehind) {
    const QString chosen = writeTestFile(threeQuestions(), QStringLiteral("дроби.orvik"));
    // With 0 no call fails: this run only counts the calls that opening the file makes, and the
    // loop then fails each of them in turn.
    fileSystem.failFromNow(0);
    open(chosen);
    const int calls = fileSystem.callsMade();
    ASSERT_GT(calls, 0);
    for (int n = 1; n <= calls; ++n) {
        SCOPED_TRACE(testing::Message() << "call " << n << " of " << calls << " fails");
        // Another test is loaded and on its first page, so a failed opening has something it could
        // wrongly leave behind.
        open(writeTestFile(threeQuestions(), QStringLiteral("другой.orvik")));
        click("cmdNext");
        expectConfirmation(runnerText::openQuestion, Prompts::Answer::Yes);
        prompts.expectFile(chosen);
        prompts.expectMessage(openFailed);
        // Set last, so that n counts the calls of the menu command and not those made in opening
        // the other test or writing its file.
        fileSystem.failFromNow(n);
        control<QAction>("mnuTestOpen")->trigger();
        // If the chosen call was never reached, the checks below would prove nothing about a
        // failure.
        ASSERT_TRUE(fileSystem.failed());
        EXPECT_TRUE(prompts.allAnswered());
        EXPECT_EQ(window->test().UnitCount, 0);
        EXPECT_EQ(caption(), "Orvik - вопрос 0 из 0");
        EXPECT_EQ(shownButtons(), "---");
        EXPECT_TRUE(answerBoxes().empty());
    }
}

TEST_F(RunnerCommands, TheOpenDialogTakesANewNameAndPresetsTheLastChoice) {
    // This form hands the test the dialog itself. The function returns the chosen path, or no
    // value to dismiss the dialog.
    prompts.expectFile([this](QFileDialog& dialog) -> std::optional<QString> {
        EXPECT_EQ(dialog.objectName(), "OpenDialog");
        EXPECT_EQ(dialog.nameFilters(), QStringList({"Файлы Orvik (*.orvik)", "Все файлы (*)"}));
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
        // Any other mode would refuse the new name below in a message box of its own, which
        // would wait for an answer that never comes.
        if (dialog.fileMode() != QFileDialog::AnyFile) {
            ADD_FAILURE() << "the dialog must accept the name of a file that does not exist";
            return std::nullopt;
        }
        // The real dialog accepts a typed name of no existing file and adds the extension.
        dialog.setDirectory(folder.path());
        dialog.selectFile(QStringLiteral("новый"));
        // accept() is protected in QFileDialog but public in QDialog. The call through the base is
        // virtual, so it still reaches the override.
        static_cast<QDialog&>(dialog).accept(); // QFileDialog::accept checks the name
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        return dialog.selectedFiles().value(0);
    });
    prompts.expectMessage(openFailed);
    control<QAction>("mnuTestOpen")->trigger();
    ASSERT_TRUE(prompts.allAnswered());
    // The name was typed without an extension. The test keeps the full name even though the file
    // could not be opened.
    EXPECT_EQ(QString::fromStdString(window->test().FileName), folder.filePath("новый.orvik"));

    const QString chosen = writeTestFile(threeQuestions(), QStringLiteral("дроби.orvik"));
    prompts.expectFile(chosen);
    // The failed opening left nothing loaded, so no confirmation comes before this dialog; the
    // next one needs it, because a test is then open.
    control<QAction>("mnuTestOpen")->trigger();
    expectConfirmation(runnerText::openQuestion, Prompts::Answer::Yes);
    prompts.expectFile([&](QFileDialog& dialog) -> std::optional<QString> {
        // The dialog comes up with the file opened last already selected. Returning no value then
        // dismisses it, which must leave that test loaded.
        EXPECT_EQ(dialog.selectedFiles(), QStringList{chosen});
        return std::nullopt;
    });
    control<QAction>("mnuTestOpen")->trigger();
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_EQ(window->test().UnitCount, 3) << "a dismissed dialog keeps the test";
    EXPECT_EQ(caption(), "Orvik - вопрос 0 из 3");
}

// The question that would erase the answers has "Нет" for its default button: Enter keeps them.
TEST_F(RunnerCommands, LeavingATestUnderWayAsksFirstAndNoKeepsIt) {
    openSample(threeQuestions());
    click("cmdNext");
    tick(answerBox(1));
    const QStringList before = snapshot();
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Выход", [this] { control<QAction>("mnuTestExit")->trigger(); }},
        {"the close box", [this] { window->close(); }},
    };
    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        // The second argument is the answer given and the third the default button the question
        // must have. Below, the answer is "Yes" while the default stays "No".
        expectConfirmation(runnerText::exitQuestion, Prompts::Answer::No, Prompts::Answer::No);
        leave();
        EXPECT_TRUE(prompts.allAnswered());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(snapshot(), before);
    }
    expectConfirmation(runnerText::exitQuestion, Prompts::Answer::Yes, Prompts::Answer::No);
    window->close();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(RunnerCommands, WithNoTestUnderWayTheWindowClosesAtOnce) {
    // The states are reached one after another in the same window. Each sample can be opened
    // without a confirmation because the state before it has no test under way.
    const std::pair<const char*, std::function<void()>> states[] = {
        {"nothing loaded", [] {}},
        {"a test without questions", [this] { openSample(SampleTest{}); }},
        {"the result shown",
         [this] {
             openSample(threeQuestions());
             click("cmdNext");
             expectConfirmation(runnerText::resultQuestion, Prompts::Answer::Yes);
             click("cmdDone");
         }},
    };
    for (const auto& [name, reach] : states) {
        SCOPED_TRACE(name);
        // The pass before this one ended with the window closed, so it must be shown again for the
        // next closing to mean anything.
        window->show();
        reach();
        control<QAction>("mnuTestExit")->trigger();
        EXPECT_FALSE(window->isVisible());
        // Shown a second time so that the close box is tried in the same state as the menu item.
        window->show();
        window->close();
        EXPECT_FALSE(window->isVisible());
    }
    // The messages of all three states add up here, so a question asked at any of the six closings
    // would raise the count.
    EXPECT_EQ(prompts.messages.size(), 1u) << "only the result's confirmation";
}

} // namespace
