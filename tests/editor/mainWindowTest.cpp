/*
 * Drives the main window through its buttons, keys and menu, and checks what it shows (caption,
 * counter, memo, list, status bar) against the test it holds in memory. Each case starts from the
 * fixture's window; questions then come from openTest or from the command that adds one. A prompt
 * is scripted before the click or key that raises it, because the reply is needed while that
 * command runs. The window counts questions from 1, with 0 for none, while Units and Variants are
 * indexed from 0, so question 2 is Units[1]. A trailing " *" in the caption marks a changed test,
 * so several cases keep the caption from before a step and compare with it afterwards.
 */
#include "editorFixture.h"

#include <QCursor>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTextDocument>

namespace {

using MainWindow = EditorTest;

TEST_F(MainWindow, StartsWithAnEmptyUnnamedTest) {
    EXPECT_EQ(window->objectName(), QStringLiteral("frmMainConstructor"));
    EXPECT_EQ(caption(), QStringLiteral("Orvik конструктор - "));
    EXPECT_EQ(info(), QStringLiteral("Вопрос 0 из 0"));
    EXPECT_FALSE(question()->isVisible());
    EXPECT_FALSE(answers()->isVisible());
    // These three must work without a question on display; the five in the next loop act on a
    // question or a variant, or page between questions, so they stay disabled until there is one.
    for (const char* name : {"btnQFile", "btnQAdd", "btnQParam"})
        EXPECT_TRUE(button(QLatin1String(name))->isEnabled()) << name;
    for (const char* name : {"btnQRemove", "btnQPrev", "btnQNext", "btnAAdd", "btnARemove"})
        EXPECT_FALSE(button(QLatin1String(name))->isEnabled()) << name;
    EXPECT_TRUE(window->test().RandomUnits);
    EXPECT_TRUE(window->test().RandomVariants);
    // 0 is the number for "no question on display", in step with the "0 из 0" of the counter.
    EXPECT_EQ(window->currentQuestion(), 0);
}

TEST_F(MainWindow, AddingTheFirstQuestionShowsItAndMarksTheTest) {
    click(QStringLiteral("btnQAdd"));
    EXPECT_EQ(info(), QStringLiteral("Вопрос 1 из 1"));
    EXPECT_TRUE(question()->isVisible());
    EXPECT_TRUE(answers()->isVisible());
    EXPECT_EQ(answerRows(), 0);
    EXPECT_TRUE(button(QStringLiteral("btnQRemove"))->isEnabled());
    EXPECT_TRUE(button(QStringLiteral("btnAAdd"))->isEnabled());
    // With one question it is both the first and the last, so neither paging button has anywhere
    // to go.
    EXPECT_FALSE(button(QStringLiteral("btnQNext"))->isEnabled());
    EXPECT_FALSE(button(QStringLiteral("btnQPrev"))->isEnabled());
    // Two spaces before the star: one ends the fixed part of the caption, the other begins the
    // mark " *", and the file name between them is empty.
    EXPECT_EQ(caption(), QStringLiteral("Orvik конструктор -  *"));
    EXPECT_EQ(window->test().UnitCount, 1);
}

TEST_F(MainWindow, PagingButtonsFollowTheQuestionOnDisplay) {
    openTest({{"Первый", {}}, {"Второй", {}}, {"Третий", {}}});
    struct Page {
        int question;
        bool previous;
        bool next;
    };
    // Opening shows question 1; "Вперед" walks to the last one, "Назад" back.
    const Page forward[] = {{1, false, true}, {2, true, true}, {3, true, false}};
    // Each row is checked before the click that leads to the next one. The last row has next ==
    // false, so the loop ends on question 3 without clicking a disabled button, and the two clicks
    // back then reach question 1.
    for (const Page& page : forward) {
        EXPECT_EQ(window->currentQuestion(), page.question);
        EXPECT_EQ(info(), QStringLiteral("Вопрос %1 из 3").arg(page.question));
        EXPECT_EQ(button(QStringLiteral("btnQPrev"))->isEnabled(), page.previous) << page.question;
        EXPECT_EQ(button(QStringLiteral("btnQNext"))->isEnabled(), page.next) << page.question;
        if (page.next)
            click(QStringLiteral("btnQNext"));
    }
    click(QStringLiteral("btnQPrev"));
    click(QStringLiteral("btnQPrev"));
    EXPECT_EQ(window->currentQuestion(), 1);
    EXPECT_EQ(question()->toPlainText(), QStringLiteral("Первый"));
}

// One removal: a test of `count` questions with number `shown` (from 1) on display when it is
// removed. `left` holds the remaining texts in order; an empty `textAfter` means that no question
// remains to be shown.
struct RemovalCase {
    const char* name;
    int count;
    int shown;
    QString infoAfter;
    QString textAfter;
    std::vector<QString> left;
};

class QuestionRemoval : public EditorTest, public testing::WithParamInterface<RemovalCase> {};

TEST_P(QuestionRemoval, LeavesTheRightQuestionOnDisplay) {
    const RemovalCase& c = GetParam();
    std::vector<QuestionData> questions;
    // The one variant of each question is the question's own number, so the list can be matched to
    // the memo by the last character of the text. That holds for one-digit numbers, so `count` has
    // to stay below 10.
    for (int k = 1; k <= c.count; ++k)
        questions.push_back({"Вопрос номер " + std::to_string(k), {{std::to_string(k)}}});
    openTest(questions);
    // Opening shows question 1, so reaching question `shown` takes shown - 1 clicks: none for 1,
    // two for 3.
    for (int k = 1; k < c.shown; ++k)
        click(QStringLiteral("btnQNext"));

    prompts.expectMessage({QStringLiteral("Вы действительно хотите удалить вопрос из теста?"),
                           QStringLiteral("Удаление"), Prompts::Icon::Question,
                           Prompts::Buttons::YesNo, Prompts::Answer::Yes},
                          Prompts::Answer::Yes);
    click(QStringLiteral("btnQRemove"));

    EXPECT_EQ(info(), c.infoAfter);
    EXPECT_TRUE(caption().endsWith(QStringLiteral(" *")));
    std::vector<QString> left;
    // Comparing the texts in order, not just their number, tells the removal of the right question
    // from the removal of a neighbour.
    for (const auto& unit : window->test().Units)
        left.push_back(QString::fromStdString(unit->Text));
    EXPECT_EQ(left, c.left);
    if (c.textAfter.isEmpty()) {
        EXPECT_FALSE(question()->isVisible());
        EXPECT_FALSE(answers()->isVisible());
        EXPECT_FALSE(button(QStringLiteral("btnQRemove"))->isEnabled());
    } else {
        EXPECT_EQ(question()->toPlainText(), c.textAfter);
        // The list has to follow the memo to the new question: "Вопрос номер 3" goes with the
        // variant "3".
        EXPECT_EQ(answerText(0), c.textAfter.right(1));
    }
}

// The display keeps its number where it can: removing 2 of 3 shows the old third question, now
// number 2. Removing 3 of 3 leaves no number 3, so the display falls back to 2. Removing the only
// question leaves 0 and hides the memo and the list.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuestionRemoval,
    testing::Values(
        RemovalCase{"SecondOfThree",
                    3,
                    2,
                    QStringLiteral("Вопрос 2 из 2"),
                    QStringLiteral("Вопрос номер 3"),
                    {QStringLiteral("Вопрос номер 1"), QStringLiteral("Вопрос номер 3")}},
        RemovalCase{"LastOfThree",
                    3,
                    3,
                    QStringLiteral("Вопрос 2 из 2"),
                    QStringLiteral("Вопрос номер 2"),
                    {QStringLiteral("Вопрос номер 1"), QStringLiteral("Вопрос номер 2")}},
        RemovalCase{"FirstOfThree",
                    3,
                    1,
                    QStringLiteral("Вопрос 1 из 2"),
                    QStringLiteral("Вопрос номер 2"),
                    {QStringLiteral("Вопрос номер 2"), QStringLiteral("Вопрос номер 3")}},
        RemovalCase{"TheOnlyOne", 1, 1, QStringLiteral("Вопрос 0 из 0"), {}, {}}),
    [](const testing::TestParamInfo<RemovalCase>& info) { return std::string(info.param.name); });

TEST_F(MainWindow, NoToTheQuestionRemovalChangesNothing) {
    openTest({{"Останется", {{"да"}}}});
    const QString before = caption();
    // The Yes inside the braces belongs to the message the window must show; the reply given to it
    // is the separate last argument, here No.
    prompts.expectMessage({QStringLiteral("Вы действительно хотите удалить вопрос из теста?"),
                           QStringLiteral("Удаление"), Prompts::Icon::Question,
                           Prompts::Buttons::YesNo, Prompts::Answer::Yes},
                          Prompts::Answer::No);
    click(QStringLiteral("btnQRemove"));
    EXPECT_EQ(caption(), before);
    EXPECT_EQ(window->test().UnitCount, 1);
    EXPECT_EQ(info(), QStringLiteral("Вопрос 1 из 1"));
}

TEST_F(MainWindow, PagingFromFiveVariantsToTwoShowsTheModelsVariantsAndMarksNothing) {
    openTest({{"Пять", {{"а", true}, {"б", false}, {"в", true}, {"г", false}, {"д", true}}},
              {"Два", {{"первый", false}, {"второй", true}}}});
    const QString unchanged = caption();
    // Without this, a caption already marked after opening would make the comparison at the end
    // pass for the wrong reason.
    ASSERT_FALSE(unchanged.contains(QLatin1Char('*')));

    click(QStringLiteral("btnQNext"));
    using Listed = std::vector<std::pair<QString, bool>>;
    // The whole list is compared, so rows left over from the five variants of the question before
    // would show up here.
    EXPECT_EQ(listedAnswers(answers()),
              (Listed{{QStringLiteral("первый"), false}, {QStringLiteral("второй"), true}}));
    EXPECT_EQ(question()->toPlainText(), QStringLiteral("Два"));

    click(QStringLiteral("btnQPrev"));
    EXPECT_EQ(listedAnswers(answers()), (Listed{{QStringLiteral("а"), true},
                                                {QStringLiteral("б"), false},
                                                {QStringLiteral("в"), true},
                                                {QStringLiteral("г"), false},
                                                {QStringLiteral("д"), true}}));
    EXPECT_EQ(caption(), unchanged);
    // The ticks shown are the model's, unchanged by refilling the list.
    EXPECT_TRUE(window->test().Units[1]->Variants[1]->Checked);
    EXPECT_FALSE(window->test().Units[1]->Variants[0]->Checked);
}

TEST_F(MainWindow, TypingIntoTheMemoStoresAndMarksPagingDoesNot) {
    openTest({{"Сколько?", {}}, {"Где?", {}}});
    const QString unchanged = caption();
    // There and back refills the memo twice; a refill taken for typing would put the star in the
    // caption.
    click(QStringLiteral("btnQNext"));
    click(QStringLiteral("btnQPrev"));
    EXPECT_EQ(caption(), unchanged);

    // The expected text has the typed characters at its end, so the cursor must be there first.
    question()->moveCursor(QTextCursor::End);
    typeText(question(), QStringLiteral(" ног"));
    EXPECT_EQ(window->test().Units[0]->Text, "Сколько? ног");
    EXPECT_EQ(caption(), unchanged + QStringLiteral(" *"));

    // A line break in the memo is CR LF in the test, and back.
    QTest::keyClick(question(), Qt::Key_Return);
    typeText(question(), QStringLiteral("у паука"));
    EXPECT_EQ(window->test().Units[0]->Text, "Сколько? ног\r\nу паука");
    // Paging away and back makes the memo show the text stored in the test, which checks the way
    // from CR LF back to a single line break.
    click(QStringLiteral("btnQNext"));
    click(QStringLiteral("btnQPrev"));
    EXPECT_EQ(question()->toPlainText(), QStringLiteral("Сколько? ног\nу паука"));
}

TEST_F(MainWindow, UndoInTheMemoNeverReachesAnotherQuestionWithTheSameText) {
    // The texts are equal on purpose: a window that refilled the memo only when the text differs
    // would carry the undo history of question 1 over to question 2.
    openTest({{"Да?", {}}, {"Да?", {}}});
    question()->moveCursor(QTextCursor::End);
    typeText(question(), QStringLiteral("!"));
    // The text goes from "Да?" to "Да?!" and back, so the memo looks untouched but has edits to
    // undo.
    QTest::keyClick(question(), Qt::Key_Backspace);
    // Saving takes the mark off the caption, so a change made by the undo below would be seen as a
    // new star.
    trigger(QStringLiteral("mnuFileSave"));
    const QString saved = caption();
    ASSERT_FALSE(saved.contains(QLatin1Char('*')));

    click(QStringLiteral("btnQNext"));
    EXPECT_EQ(caption(), saved);
    EXPECT_FALSE(question()->document()->isUndoAvailable());
    // Called directly although nothing is available, to show that neither the text of question 2
    // nor the caption moves.
    question()->undo();
    EXPECT_EQ(window->test().Units[1]->Text, "Да?");
    EXPECT_EQ(caption(), saved);
}

TEST_F(MainWindow, StatusBarShowsTheHintOfTheNearestControlThatHasOne) {
    struct Hover {
        const char* control;
        QString hint;
    };
    // No question on display: the empty panels and the buttons without hints of their own.
    const Hover empty[] = {
        {"btnQAdd", QStringLiteral("Добавить вопрос")},
        {"btnQFile", QStringLiteral("Панель управления вопросами")},
        {"btnQParam", QStringLiteral("Панель управления вопросами")},
        {"lblInfo", QStringLiteral("Номер вопроса")},
        {"pnlQuestion", QStringLiteral("Сначала добавьте вопрос")},
        {"btnAAdd", QStringLiteral("Добавить вариант ответа")},
        {"tbrAnswers", QStringLiteral("Панель управления ответами")},
        {"pnlAnswers", QStringLiteral("Сначала добавьте вопрос")},
    };
    for (const Hover& hover : empty) {
        QWidget* control = child(QLatin1String(hover.control));
        // Over the panels, stay clear of the controls they hold.
        const QPoint at = QByteArray(hover.control).startsWith("pnl")
                              ? QPoint(control->width() - 3, control->height() - 3)
                              : control->rect().center();
        QTest::mouseMove(control, at);
        EXPECT_EQ(statusText(), hover.hint) << hover.control;
    }

    click(QStringLiteral("btnQAdd"));
    // The memo and the list are scroll areas, which receive the mouse on their viewport, so the
    // hint has to be found from there.
    QTest::mouseMove(question()->viewport());
    EXPECT_EQ(statusText(), QStringLiteral("Текст вопроса"));
    QTest::mouseMove(answers()->viewport());
    EXPECT_EQ(statusText(), QStringLiteral("Список ответов, двойной щелчек для редактирования, "
                                           "галками отмечены правильные ответы"));
    // With a single question this button is disabled, and its hint is still expected.
    QTest::mouseMove(button(QStringLiteral("btnQNext")));
    EXPECT_EQ(statusText(), QStringLiteral("Показать следующий вопрос"));
}

TEST_F(MainWindow, FileButtonOpensTheMenuAtTheMouse) {
    const QPoint mouse(300, 200);
    QCursor::setPos(mouse);
    click(QStringLiteral("btnQFile"));
    auto* menu = child<QMenu>(QStringLiteral("mnuFile"));
    EXPECT_TRUE(menu->isVisible());
    // Compared with the position read back from the cursor rather than with `mouse`, so the check
    // does not depend on the platform having moved the cursor exactly there.
    EXPECT_EQ(menu->pos(), QCursor::pos());
    QStringList items;
    // Separators are written as "-", so the expected list fixes the grouping of the items as well
    // as their order.
    for (const QAction* item : menu->actions())
        items << (item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_EQ(
        items,
        (QStringList{QStringLiteral("Новый"), QStringLiteral("-"), QStringLiteral("Открыть"),
                     QStringLiteral("-"), QStringLiteral("Сохранить"),
                     QStringLiteral("Сохранить как..."), QStringLiteral("-"),
                     QStringLiteral("Импорт…"), QStringLiteral("Экспорт…"), QStringLiteral("-"),
                     QStringLiteral("Печать…"), QStringLiteral("Экспорт в PDF…"),
                     QStringLiteral("-"), QStringLiteral("Собирать результаты"),
                     QStringLiteral("Результаты…"), QStringLiteral("-"), QStringLiteral("Выход")}));
    menu->hide();
}

TEST_F(MainWindow, TabGoesBetweenTheMemoAndTheList) {
    click(QStringLiteral("btnQAdd"));
    window->activateWindow();
    // Keyboard focus exists only in an active window; before that focusWidget() would not report
    // the memo or the list.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    question()->setFocus();
    QTest::keyClick(question(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), answers());
    // A text editor normally inserts a tab character for this key. The question is new and empty,
    // so any text here would have come from Tab.
    EXPECT_EQ(question()->toPlainText(), QString()) << "Tab typed nothing";
    QTest::keyClick(answers(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), question());
}

// The tool buttons take no focus; their keys work from the memo and the list alike, and do
// nothing while their button is disabled.
TEST_F(MainWindow, ToolBarCommandsHaveKeysThatWorkWhereverTheFocusIs) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Two new questions, the second on display, leave one to page back to and one to remove
    // further down.
    QTest::keyClick(window.get(), Qt::Key_Insert, Qt::AltModifier);
    QTest::keyClick(window.get(), Qt::Key_Insert, Qt::AltModifier);
    EXPECT_EQ(info(), QStringLiteral("Вопрос 2 из 2"));

    question()->setFocus();
    QTest::keyClick(question(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(info(), QStringLiteral("Вопрос 1 из 2"));
    QTest::keyClick(question(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(info(), QStringLiteral("Вопрос 1 из 2")) << "\"Назад\" is disabled on question 1";
    // Insert without Alt adds a variant to the question on display, here question 1, even though
    // the focus is in the memo.
    QTest::keyClick(question(), Qt::Key_Insert);
    EXPECT_EQ(answerRows(), 1);
    EXPECT_EQ(question()->toPlainText(), QString());

    answers()->setFocus();
    QTest::keyClick(answers(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(info(), QStringLiteral("Вопрос 2 из 2"));
    prompts.expectMessage({QStringLiteral("Вы действительно хотите удалить вопрос из теста?"),
                           QStringLiteral("Удаление"), Prompts::Icon::Question,
                           Prompts::Buttons::YesNo, Prompts::Answer::Yes},
                          Prompts::Answer::Yes);
    // Question 2 of 2 goes, so the display falls back to question 1, which has the variant added
    // above but still no text.
    QTest::keyClick(answers(), Qt::Key_Delete, Qt::AltModifier);
    EXPECT_EQ(info(), QStringLiteral("Вопрос 1 из 1"));

    prompts.expectDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), QStringLiteral("frmParametres"));
        return false;
    });
    QTest::keyClick(question(), Qt::Key_Return, Qt::AltModifier);
    // Return on its own breaks the line in the memo, so an empty text shows that the key with Alt
    // went to the command alone.
    EXPECT_EQ(question()->toPlainText(), QString()) << "Alt+Enter typed nothing";
}

} // namespace
