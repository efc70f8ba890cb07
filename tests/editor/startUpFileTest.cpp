/*
 * Opens a file named on the command line the way start-up does: the argument is parsed by
 * readCommandLine, and the resulting path goes to the window's openFile. A proper test file must
 * appear at its first question without any prompt, while a missing or foreign one must give its
 * messages and leave the empty start-up state.
 */
#include "commandLine.h"
#include "editorFixture.h"
#include "testFile.h"

#include <QDir>
#include <QFile>

namespace {

using StartUpFile = EditorTest;
using Answer = Prompts::Answer;

// What main() does with the command line once the window is shown.
void startWith(TfrmMainConstructor& window, const QString& argument) {
    // The list begins with the program's name, as argv does.
    const CommandLine commandLine =
        readCommandLine({QStringLiteral("OrvikConstructor"), argument}, QString());
    // Keeps the empty optional from being dereferenced; it leaves only this helper, not the
    // calling test.
    ASSERT_TRUE(commandLine.file);
    window.openFile(*commandLine.file);
}

TEST_F(StartUpFile, OpensWithoutAQuestion) {
    const QString file = path(QStringLiteral("Дроби.orvik"));
    writeTestFile(file, {{"Первый", {{"да", true}}}, {"Второй", {}}});
    startWith(*window, file);
    EXPECT_EQ(caption(), QStringLiteral("Orvik конструктор - ") + QDir::toNativeSeparators(file));
    EXPECT_EQ(info(), QStringLiteral("Вопрос 1 из 2"));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(StartUpFile, AMissingOrForeignFileGivesTheMessagesAndTheStartUpState) {
    const QString foreign = path(QStringLiteral("letter.orvik"));
    QFile letter(foreign);
    ASSERT_TRUE(letter.open(QIODevice::WriteOnly));
    letter.write("Dear teacher, this is not a test.");
    letter.close();

    prompts.expectMessage(failedOpen);
    startWith(*window, path(QStringLiteral("nowhere.orvik")));
    // The constant breaks lines with "\n\r", the prompt with "\n".
    prompts.expectMessage({QString::fromUtf8(kNotATestFileMessage)
                               .replace(QStringLiteral("\n\r"), QStringLiteral("\n")),
                           QString::fromUtf8(kErrorCaption), Prompts::Icon::Warning,
                           Prompts::Buttons::Ok, Answer::Ok});
    // A foreign file gives two messages in this order; a missing one gives only this.
    prompts.expectMessage(failedOpen);
    startWith(*window, foreign);
    EXPECT_EQ(caption(), QStringLiteral("Orvik конструктор - "));
    EXPECT_EQ(info(), QStringLiteral("Вопрос 0 из 0"));
}

} // namespace
