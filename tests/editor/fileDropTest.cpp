/*
 * Drops files and text on the editor window and on widgets inside it. A single test file must open
 * just as through Open, with the same unsaved-changes question and failure messages; other drops
 * must leave the test alone. Replies are queued in prompts before the drop, since the prompts come
 * up while it is handled, and the result of dropOn tells whether the drop was taken.
 */
#include "dropEvents.h"
#include "editorFixture.h"
#include "testFile.h"

#include <QDir>
#include <QFile>

namespace {

using FileDrop = EditorTest;
using Answer = Prompts::Answer;

// Two questions, so that the counter "1 из 2" cannot come from the one-question test that was open
// before.
const std::vector<QuestionData> twoQuestions = {
    {"Первый", {{"да", true}, {"нет"}}},
    {"Второй", {{"а"}}},
};

QString captionFor(const QString& file) {
    return QStringLiteral("Orvik конструктор - ") + QDir::toNativeSeparators(file);
}

// Where a file can land: the panels pass it to the window, the memo takes it for the window.
TEST_F(FileDrop, ATestFileDroppedOnTheWindowOrTheMemoOpensAsOpenWould) {
    const QString file = path(QStringLiteral("Дроби.orvik"));
    writeTestFile(file, twoQuestions);
    for (QWidget* target : {child(QStringLiteral("pnlAnswers")), question()->viewport()}) {
        // Opened anew for each target; otherwise the second round could pass on what the first
        // drop had loaded.
        openTest({{"Прежний", {}}});
        EXPECT_TRUE(dropOn(target, *draggedFiles({file})));
        EXPECT_EQ(caption(), captionFor(file));
        EXPECT_EQ(info(), QStringLiteral("Вопрос 1 из 2"));
        EXPECT_EQ(question()->toPlainText(), QStringLiteral("Первый"));
    }
}

TEST_F(FileDrop, OnAChangedTestAsksFirstAndCancelKeepsIt) {
    const QString file = path(QStringLiteral("t.orvik"));
    writeTestFile(file, twoQuestions);
    click(QStringLiteral("btnQAdd"));
    const QString changedCaption = caption();

    prompts.expectMessage(unsavedQuestion, Answer::Cancel);
    dropOn(window.get(), *draggedFiles({file}));
    EXPECT_EQ(caption(), changedCaption);
    EXPECT_EQ(window->test().UnitCount, 1);

    // Cancel kept the change, so the same drop asks again; No then lets the file replace the test,
    // and the count goes from 1 to 2.
    prompts.expectMessage(unsavedQuestion, Answer::No);
    dropOn(window.get(), *draggedFiles({file}));
    EXPECT_EQ(caption(), captionFor(file));
    EXPECT_EQ(window->test().UnitCount, 2);
}

TEST_F(FileDrop, AFileTheReaderRefusesGivesTheMessagesOfOpen) {
    const QString file = path(QStringLiteral("letter.orvik"));
    QFile letter(file);
    ASSERT_TRUE(letter.open(QIODevice::WriteOnly));
    letter.write("Dear teacher, this is not a test.");
    letter.close();
    prompts.expectMessage({QString::fromUtf8(kNotATestFileMessage)
                               .replace(QStringLiteral("\n\r"), QStringLiteral("\n")),
                           QString::fromUtf8(kErrorCaption), Prompts::Icon::Warning,
                           Prompts::Buttons::Ok, Answer::Ok});
    // Queued second: the reader reports its reason before the window reports the failed open.
    prompts.expectMessage(failedOpen);
    dropOn(window.get(), *draggedFiles({file}));
    EXPECT_EQ(window->test().UnitCount, 0);
    EXPECT_EQ(caption(), QStringLiteral("Orvik конструктор - "));
}

// Other files, several files and text are not taken by the window; the memo still takes text.
TEST_F(FileDrop, AnythingElseIsIgnored) {
    const QString test = path(QStringLiteral("a.orvik"));
    writeTestFile(test, twoQuestions);
    const QString other = path(QStringLiteral("notes.txt"));
    // Creates an empty file; the temporary QFile closes it at the end of the statement.
    QFile(other).open(QIODevice::WriteOnly);
    openTest({{"Прежний", {}}});
    const QString before = caption();

    EXPECT_FALSE(dropOn(window.get(), *draggedFiles({other})));
    EXPECT_FALSE(dropOn(window.get(), *draggedFiles({test, path(QStringLiteral("b.orvik"))})));
    // The text is the path of a valid test file, so only the kind of drag differs from a drop that
    // would open it.
    EXPECT_FALSE(dropOn(window.get(), *draggedText(test)));
    EXPECT_EQ(caption(), before);
    EXPECT_EQ(window->test().UnitCount, 1);

    EXPECT_TRUE(dropOn(question()->viewport(), *draggedText(QStringLiteral(" и текст"))));
    EXPECT_TRUE(question()->toPlainText().contains(QStringLiteral("и текст")));
}

} // namespace
