/*
 * Opens files in the runner's window from the command line and by drag and drop, then checks the
 * caption, question text, buttons and messages that follow. Command-line arguments go through
 * readCommandLine into openFile; drops land on the question text or on the window itself. Each
 * expected message is queued in prompts before the step that raises it, in the order the dialogs
 * appear.
 */
#include "commandLine.h"
#include "dropEvents.h"
#include "runnerFixture.h"

#include <QCheckBox>
#include <QPlainTextEdit>

namespace {

using OpenFromOutside = RunnerWindowTest;

const Prompts::Message openFailed{"Не удалось открыть файл", "Ошибка!", Prompts::Icon::Error,
                                  Prompts::Buttons::Ok, Prompts::Answer::Ok};
const Prompts::Message notATestFile{
    "Файл не является файлом Orvik,\nлибо его версия отличается от текущей (01).", "Ошибка",
    Prompts::Icon::Warning, Prompts::Buttons::Ok, Prompts::Answer::Ok};

// What main() does with the command line once the window is shown.
void startWith(TfrmMainViewer& window, const QString& argument) {
    const CommandLine commandLine =
        readCommandLine({QStringLiteral("OrvikViewer"), argument}, QString());
    // A failed assertion leaves only this helper, before the empty optional is dereferenced; the
    // calling test runs on.
    ASSERT_TRUE(commandLine.file);
    window.openFile(*commandLine.file);
}

TEST_F(OpenFromOutside, AFileOnTheCommandLineStartsTheTestWithoutAQuestion) {
    startWith(*window, writeTestFile(threeQuestions()));
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(caption(), "Orvik - вопрос 0 из 3");
    EXPECT_EQ(memoText(), "\n\n\n12\n\nДроби");
    EXPECT_EQ(shownButtons(), "-DN");
}

TEST_F(OpenFromOutside, AMissingOrForeignFileOnTheCommandLineLeavesTheStartUpState) {
    prompts.expectMessage(openFailed);
    startWith(*window, folder.filePath(QStringLiteral("missing.orvik")));
    // A file that exists but holds something else gives two messages, the specific one first; the
    // missing file above gives only the general one.
    prompts.expectMessage(notATestFile);
    prompts.expectMessage(openFailed);
    startWith(*window, writeBytes("\x0bHello world, not a test", "letter.orvik"));
    EXPECT_EQ(caption(), "Orvik - вопрос 0 из 0");
    EXPECT_EQ(memoText(), "\n\n\nВыберите тест");
    EXPECT_EQ(shownButtons(), "---");
}

// Dropped where the test taker drops it: on the question text, which leaves it to the window.
TEST_F(OpenFromOutside, ADroppedTestFileOpensAfterTheLoadAnotherTestQuestion) {
    auto* memo = control<QPlainTextEdit>("Question");
    const QString first = writeTestFile(threeQuestions(), "first.orvik");
    EXPECT_TRUE(dropOn(memo, *draggedFiles({first})));
    EXPECT_EQ(caption(), "Orvik - вопрос 0 из 3") << "nothing loaded: no question";
    click("cmdNext");
    tick(answerBox(0));

    // With two questions instead of three, the caption alone tells which test is loaded.
    SampleTest other = threeQuestions();
    other.questions.pop_back();
    const QString second = writeTestFile(other, "second.orvik");
    // After "No" both the page and the tick must survive, so the question has to come before
    // anything is unloaded.
    expectConfirmation(runnerText::openQuestion, Prompts::Answer::No);
    dropOn(memo, *draggedFiles({second}));
    EXPECT_EQ(caption(), "Orvik - вопрос 1 из 3");
    EXPECT_TRUE(answerBox(0)->isChecked());

    expectConfirmation(runnerText::openQuestion, Prompts::Answer::Yes);
    dropOn(memo, *draggedFiles({second}));
    EXPECT_EQ(caption(), "Orvik - вопрос 0 из 2");
}

TEST_F(OpenFromOutside, ADroppedForeignFileGivesTheMessagesOfOpen) {
    prompts.expectMessage(notATestFile);
    prompts.expectMessage(openFailed);
    dropOn(window.get(), *draggedFiles({writeBytes("\x0bHello world", "letter.orvik")}));
    EXPECT_EQ(caption(), "Orvik - вопрос 0 из 0");
}

TEST_F(OpenFromOutside, AnythingElseDroppedIsIgnored) {
    openSample(threeQuestions());
    // A valid test file, so the refusals below are due to its company or to the way it is dragged.
    const QString test = writeTestFile(threeQuestions(), "other.orvik");
    const QString notes = writeBytes("notes", "notes.txt");
    auto* memo = control<QPlainTextEdit>("Question");
    EXPECT_FALSE(dropOn(memo, *draggedFiles({notes})));
    // One foreign file refuses the whole drop, even beside a valid test.
    EXPECT_FALSE(dropOn(memo, *draggedFiles({test, notes})));
    // The path of a valid test dragged as plain text does not count as a file.
    EXPECT_FALSE(dropOn(memo, *draggedText(test)));
    EXPECT_FALSE(dropOn(window.get(), *draggedFiles({QStringLiteral("/")})));
    EXPECT_EQ(caption(), "Orvik - вопрос 0 из 3");
    EXPECT_EQ(memoText(), "\n\n\n12\n\nДроби");
}

} // namespace
