/*
 * Drives the editor's answer list in a real window by mouse, keyboard and accessibility actions,
 * then compares the model, the list and the caption. Dialogs are answered from a script, so a
 * reply has to be queued before the action that asks for it. A trailing " *" in the caption marks
 * unsaved changes, which is why captions are compared before and after an action. The current row
 * and the selected row are checked apart: Enter and Space act on the current one, while removal
 * needs a selected one.
 */
#include "editorFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QTest>

namespace {

using Answers = EditorTest;
using Listed = std::vector<std::pair<QString, bool>>;

// The answer in the last field belongs to the message being compared. The reply is passed to
// expectMessage separately, so this one constant serves both the refused and the confirmed
// removal.
const Prompts::Message removeVariantQuestion{
    QStringLiteral("Вы действительно хотите этот вариант ответа?"), QStringLiteral("Удаление"),
    Prompts::Icon::Question, Prompts::Buttons::YesNo, Prompts::Answer::Yes};

// Only row 1 is right, so ticking can be tried on rows 0 and 2 and unticking on row 1, and the
// distinct texts show which rows are left after a removal.
QuestionData threeVariants() {
    return {"Столица Франции?", {{"Лион"}, {"Париж", true}, {"Ницца"}}};
}

TEST_F(Answers, AddingAVariantAppendsAnEmptyUntickedItemAndMarks) {
    openTest({{"Вопрос", {{"первый", true}}}});
    click(QStringLiteral("btnAAdd"));
    // The second pair holds a null QString, which compares equal to the empty text of the new row.
    EXPECT_EQ(listedAnswers(answers()), (Listed{{QStringLiteral("первый"), true}, {{}, false}}));
    const clsTestUnit& unit = *window->test().Units[0];
    ASSERT_EQ(unit.VariantCount, 2);
    EXPECT_EQ(unit.Variants[1]->Text, "");
    EXPECT_FALSE(unit.Variants[1]->Checked);
    EXPECT_TRUE(unit.Variants[0]->Checked);
    EXPECT_TRUE(caption().endsWith(QStringLiteral(" *")));
}

TEST_F(Answers, DoubleClickEditsTheSelectedVariantAlsoBelowTheLastItem) {
    openTest({threeVariants()});
    selectAnswer(2);
    const QRect lastRow = answerRect(2);
    // One row height under the bottom edge of the last item. No item lies there, so the variant to
    // edit can only come from the selection, not from the point clicked.
    const QPoint belowTheItems(lastRow.center().x(), lastRow.bottom() + lastRow.height());
    // Makes sure the point is still inside the list; otherwise the double click would not test its
    // empty area.
    ASSERT_LT(belowTheItems.y(), answers()->viewport()->height());

    prompts.expectInput(QStringLiteral("Марсель"));
    doubleClickAnswers(belowTheItems);

    ASSERT_EQ(prompts.inputRequests.size(), 1u);
    const ScriptedPrompts::InputRequest& asked = prompts.inputRequests[0];
    EXPECT_EQ(asked.caption, QStringLiteral("Ответы"));
    EXPECT_EQ(asked.prompt, QStringLiteral("Введите текст ответа"));
    // The box opens with the present text, so the user corrects it instead of typing it again.
    EXPECT_EQ(asked.preset, QStringLiteral("Ницца"));
    EXPECT_EQ(asked.maxLength, 255);
    EXPECT_EQ(answerText(2), QStringLiteral("Марсель"));
    EXPECT_EQ(window->test().Units[0]->Variants[2]->Text, "Марсель");
    EXPECT_TRUE(caption().endsWith(QStringLiteral(" *")));
}

// Only a new text is a change: an empty one is refused, and a cancelled box or OK on the text as
// it was leave the test unmarked.
TEST_F(Answers, OnlyANewTextChangesTheVariant) {
    openTest({threeVariants()});
    const QString unchanged = caption();
    selectAnswer(0);
    const QPoint onTheItem = answerRect(0).center();
    // QString() inside an optional is OK on an empty box, while the empty optional is a cancelled
    // box. The test is not reopened between rounds, so a text wrongly accepted in one round would
    // also show in the next.
    for (const std::optional<QString>& input :
         {std::optional<QString>(QString()), std::optional<QString>(),
          std::optional<QString>(QStringLiteral("Лион"))}) {
        prompts.expectInput(input);
        doubleClickAnswers(onTheItem);
        EXPECT_EQ(window->test().Units[0]->Variants[0]->Text, "Лион");
        EXPECT_EQ(answerText(0), QStringLiteral("Лион"));
        EXPECT_EQ(caption(), unchanged) << (input ? input->toStdString() : "cancelled");
    }
    // Three requests prove that the box did open each time, so the text did not stay the same
    // merely because the double click missed.
    EXPECT_EQ(prompts.inputRequests.size(), 3u);
}

TEST_F(Answers, DoubleClickWithNothingSelectedAsksNothing) {
    openTest({threeVariants()});
    // A point near the bottom left corner, under the three rows. Unlike the double click below the
    // items above, no row was selected first, so there is nothing to edit and no input is
    // scripted.
    doubleClickAnswers(QPoint(5, answers()->viewport()->height() - 5));
    EXPECT_TRUE(prompts.inputRequests.empty());
}

// Every way of ticking a variant: assistive technology sets the item's state, the mouse
// clicks the check box, the keyboard presses Space on the selected row.
enum class TickWay { AssistiveTechnology, Mouse, Space };

// Runs its test once for each TickWay. The checks stay the same whichever way is used, because
// only toggle looks at the parameter.
class Ticks : public EditorTest, public testing::WithParamInterface<TickWay> {
protected:
    // A failed ASSERT in here leaves toggle alone; the test that called it goes on to its own
    // checks.
    void toggle(int row) {
        AnswerListView* list = answers();
        switch (GetParam()) {
        case TickWay::AssistiveTechnology: {
            // The list's accessible children are its rows in order, so the row number serves as
            // the child index.
            QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(list)->child(row);
            ASSERT_NE(shown, nullptr);
            ASSERT_NE(shown->actionInterface(), nullptr);
            shown->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            break;
        }
        case TickWay::Mouse:
            // The events go to the viewport because checkBoxOf returns a point in its coordinates.
            QTest::mousePress(list->viewport(), Qt::LeftButton, {}, checkBoxOf(row));
            QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, checkBoxOf(row));
            break;
        case TickWay::Space:
            // Space acts on the current row, so the row is clicked first. That click lands in the
            // middle of the row and not on its check box; if it ticked the row too, Space would
            // undo it.
            selectAnswer(row);
            QTest::keyClick(list, Qt::Key_Space);
            break;
        }
    }
};

// A tick changes the right answers, so it is a change that New, Open and closing ask about.
TEST_P(Ticks, TickingAndUntickingMarkTheTest) {
    openTest({threeVariants()});
    const QString unchanged = caption();
    const clsTestUnit& unit = *window->test().Units[0];

    toggle(0);
    EXPECT_TRUE(unit.Variants[0]->Checked);
    // The list's own check state is read as well, since a tick could reach the model and not be
    // shown, or the other way round.
    EXPECT_EQ(answerIndex(0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(caption(), unchanged + QStringLiteral(" *"));

    // Saving removes the mark, so the second toggle has to set it anew. Without this step the star
    // left by the first toggle would hide an untick that marks nothing. The test was opened from a
    // file, so no file name is scripted.
    trigger(QStringLiteral("mnuFileSave"));
    ASSERT_EQ(caption(), unchanged);
    // Variant 1 starts out ticked, so this is the unticking half. Variant 2, checked below, is the
    // row that was not touched.
    toggle(1);
    EXPECT_FALSE(unit.Variants[1]->Checked);
    EXPECT_EQ(caption(), unchanged + QStringLiteral(" *"));
    EXPECT_FALSE(unit.Variants[2]->Checked);

    prompts.expectMessage({QStringLiteral("В тест были внесены изменения, сохранить?"),
                           QStringLiteral("Предупреждение"), Prompts::Icon::Question,
                           Prompts::Buttons::YesNoCancel, Prompts::Answer::Yes},
                          Prompts::Answer::Cancel);
    // Cancel has to keep the window open, which close() reports as false.
    EXPECT_FALSE(window->close());
}

// The names are indexed by the enum's value, so they must stay in the order of TickWay: Space is 2
// and takes names[2]. googletest requires each name to be unique and made of letters, digits or
// underscores.
std::string tickWayName(const testing::TestParamInfo<TickWay>& info) {
    static const char* const names[] = {"AssistiveTechnology", "Mouse", "Space"};
    return names[static_cast<int>(info.param)];
}

// A TEST_P runs only when its suite is instantiated. The names come out as
// Ways/Ticks.TickingAndUntickingMarkTheTest/Mouse and the like.
INSTANTIATE_TEST_SUITE_P(Ways, Ticks,
                         testing::Values(TickWay::AssistiveTechnology, TickWay::Mouse,
                                         TickWay::Space),
                         tickWayName);

TEST_F(Answers, RemovingTheSelectedVariantAsksFirst) {
    openTest({threeVariants()});
    const QString unchanged = caption();
    EXPECT_FALSE(button(QStringLiteral("btnARemove"))->isEnabled());
    selectAnswer(1);
    EXPECT_TRUE(button(QStringLiteral("btnARemove"))->isEnabled());

    // After No the row is still selected, so the second click on the button needs no new
    // selectAnswer.
    prompts.expectMessage(removeVariantQuestion, Prompts::Answer::No);
    click(QStringLiteral("btnARemove"));
    EXPECT_EQ(window->test().Units[0]->VariantCount, 3);
    EXPECT_EQ(answerRows(), 3);
    EXPECT_EQ(caption(), unchanged);

    prompts.expectMessage(removeVariantQuestion, Prompts::Answer::Yes);
    click(QStringLiteral("btnARemove"));
    // Row 1 held the only right answer, so both remaining rows are unticked, and "Ницца" moves
    // from index 2 to 1.
    EXPECT_EQ(listedAnswers(answers()),
              (Listed{{QStringLiteral("Лион"), false}, {QStringLiteral("Ницца"), false}}));
    const clsTestUnit& unit = *window->test().Units[0];
    ASSERT_EQ(unit.VariantCount, 2);
    EXPECT_EQ(unit.Variants[1]->Text, "Ницца");
    EXPECT_EQ(caption(), unchanged + QStringLiteral(" *"));
    // The row that moves up does not inherit the selection. The button is still enabled here, as
    // click() asserts, so the last click really reaches it with no row to remove.
    EXPECT_EQ(answers()->selectedRow(), -1);
    // With nothing selected the button asks nothing.
    click(QStringLiteral("btnARemove"));
}

TEST_F(Answers, RemoveButtonIsOffAfterPagingAndWhenTheListLosesTheFocus) {
    openTest({threeVariants(), threeVariants()});
    window->activateWindow();
    // Focus changes take effect only in an active window, and the second half of this test depends
    // on the list losing the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    answers()->setFocus();
    selectAnswer(0);
    EXPECT_TRUE(button(QStringLiteral("btnARemove"))->isEnabled());
    click(QStringLiteral("btnQNext"));
    EXPECT_FALSE(button(QStringLiteral("btnARemove"))->isEnabled());
    // The list still has the focus after the click, so it was the change of question that turned
    // the button off, not a loss of focus.
    EXPECT_EQ(QApplication::focusWidget(), answers()) << "tool buttons take no focus";

    selectAnswer(1);
    EXPECT_TRUE(button(QStringLiteral("btnARemove"))->isEnabled());
    // Tab moves the focus away while row 1 is still chosen on the same question, which leaves the
    // loss of focus as the only cause.
    QTest::keyClick(answers(), Qt::Key_Tab);
    EXPECT_FALSE(button(QStringLiteral("btnARemove"))->isEnabled());
}

TEST_F(Answers, EnterEditsAndDeleteRemovesTheSelectedVariant) {
    openTest({threeVariants()});
    selectAnswer(0);
    prompts.expectInput(QStringLiteral("Лилль"));
    QTest::keyClick(answers(), Qt::Key_Return);
    EXPECT_EQ(window->test().Units[0]->Variants[0]->Text, "Лилль");

    // Row 0 stays selected through the edit, so Delete needs no new click. "Париж" then moves up
    // to index 0.
    prompts.expectMessage(removeVariantQuestion, Prompts::Answer::Yes);
    QTest::keyClick(answers(), Qt::Key_Delete);
    EXPECT_EQ(window->test().Units[0]->VariantCount, 2);
    EXPECT_EQ(window->test().Units[0]->Variants[0]->Text, "Париж");
}

// Tabs into the list as a keyboard user does.
void tabIntoTheList(TfrmMainConstructor& window, QPlainTextEdit* memo, AnswerListView* list) {
    // Enters the list without a mouse click, which would also select a row. The tests that call
    // this start with a current row but no selected one. It relies on the list following the memo
    // in the tab order.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), list);
}

TEST_F(Answers, TheOnlyVariantCanBeTickedEditedAndRemovedFromTheKeyboard) {
    openTest({{"Вопрос", {{"единственный"}}}});
    tabIntoTheList(*window, question(), answers());
    // Tabbing in makes the first row current without selecting it, so the Delete below has nothing
    // to act on.
    EXPECT_EQ(answers()->currentRow(), 0);
    // "Удалить" is off until a row is chosen; so is Delete.
    QTest::keyClick(answers(), Qt::Key_Delete);
    EXPECT_EQ(window->test().Units[0]->VariantCount, 1);

    // Space and then Enter work on the current row although none is selected; removal is stricter.
    QTest::keyClick(answers(), Qt::Key_Space);
    EXPECT_TRUE(window->test().Units[0]->Variants[0]->Checked);
    prompts.expectInput(QStringLiteral("один"));
    QTest::keyClick(answers(), Qt::Key_Return);
    EXPECT_EQ(window->test().Units[0]->Variants[0]->Text, "один");

    // With a single row Down has nowhere to go, yet it selects the current row. This is how a
    // keyboard user turns removal on in such a list.
    QTest::keyClick(answers(), Qt::Key_Down);
    EXPECT_EQ(answers()->selectedRow(), 0);
    EXPECT_TRUE(button(QStringLiteral("btnARemove"))->isEnabled());
    prompts.expectMessage(removeVariantQuestion, Prompts::Answer::Yes);
    QTest::keyClick(answers(), Qt::Key_Delete);
    // A question may be left without any variants; the last one is not protected.
    EXPECT_EQ(window->test().Units[0]->VariantCount, 0);
    EXPECT_EQ(answerRows(), 0);
}

TEST_F(Answers, ArrowsMoveTheCurrentRowThatEnterAndSpaceActOn) {
    openTest({threeVariants()});
    tabIntoTheList(*window, question(), answers());
    // Tabbing in starts at row 0, so two presses reach row 2, and the later Up leads to row 1, the
    // one Enter edits.
    QTest::keyClick(answers(), Qt::Key_Down);
    QTest::keyClick(answers(), Qt::Key_Down);
    EXPECT_EQ(answers()->currentRow(), 2);
    QTest::keyClick(answers(), Qt::Key_Space);
    EXPECT_TRUE(window->test().Units[0]->Variants[2]->Checked);
    QTest::keyClick(answers(), Qt::Key_Up);
    prompts.expectInput(QStringLiteral("Марсель"));
    QTest::keyClick(answers(), Qt::Key_Return);
    EXPECT_EQ(window->test().Units[0]->Variants[1]->Text, "Марсель");

    // A variant added to an empty question's list is current at once.
    click(QStringLiteral("btnQAdd"));
    click(QStringLiteral("btnAAdd"));
    EXPECT_EQ(answers()->currentRow(), 0);
}

TEST_F(Answers, HomeAndEndChooseTheFirstAndTheLastVariant) {
    openTest({threeVariants()});
    tabIntoTheList(*window, question(), answers());
    // End and Home both move the current row and select it, unlike entering the list by Tab.
    QTest::keyClick(answers(), Qt::Key_End);
    EXPECT_EQ(answers()->currentRow(), 2);
    EXPECT_EQ(answers()->selectedRow(), 2);
    QTest::keyClick(answers(), Qt::Key_Home);
    EXPECT_EQ(answers()->currentRow(), 0);
    EXPECT_EQ(answers()->selectedRow(), 0);
}

// Enter after "Добавить" (or Insert) edits the new variant, not the row that was current.
TEST_F(Answers, ANewVariantIsTheCurrentChosenRowThatEnterEdits) {
    openTest({threeVariants()});
    tabIntoTheList(*window, question(), answers());
    QTest::keyClick(answers(), Qt::Key_Down);
    ASSERT_EQ(answers()->currentRow(), 1);
    // The button comes first and the Insert key second, which fixes the order "Марсель", "Тулуза"
    // in the final list.
    for (const bool byKey : {false, true}) {
        if (byKey)
            QTest::keyClick(answers(), Qt::Key_Insert);
        else
            click(QStringLiteral("btnAAdd"));
        // New variants go to the end: with three to begin with, added is 3 in the first round and
        // 4 in the second.
        const int added = answerRows() - 1;
        EXPECT_EQ(answers()->currentRow(), added);
        EXPECT_EQ(answers()->selectedRow(), added);
        EXPECT_TRUE(button(QStringLiteral("btnARemove"))->isEnabled());
        prompts.expectInput(byKey ? QStringLiteral("Тулуза") : QStringLiteral("Марсель"));
        QTest::keyClick(answers(), Qt::Key_Return);
    }
    EXPECT_EQ(listedAnswers(answers()), (Listed{{QStringLiteral("Лион"), false},
                                                {QStringLiteral("Париж"), true},
                                                {QStringLiteral("Ницца"), false},
                                                {QStringLiteral("Марсель"), false},
                                                {QStringLiteral("Тулуза"), false}}));
}

// Screen readers hear of the rows as check boxes, named by their text and checked while
// ticked, each with a toggle action; the rows they are told of follow the question shown.
TEST_F(Answers, ScreenReadersSeeTheRowsAsCheckBoxes) {
    openTest({threeVariants(), {"Два", {{"да", true}, {"нет"}}}});
    // This one interface is used before and after the change of question, so its rows must be
    // asked for anew each time, as rowsHeard does.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(answers());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Варианты ответа"));

    // Gathers name and tick in the same form as listedAnswers, so the two compare directly. On the
    // way it checks that each row leads back to the list and to its own index.
    const auto rowsHeard = [list] {
        std::vector<std::pair<QString, bool>> heard;
        for (int k = 0; k < list->childCount(); ++k) {
            QAccessibleInterface* row = list->child(k);
            EXPECT_EQ(row->role(), QAccessible::CheckBox);
            EXPECT_TRUE(row->state().checkable);
            EXPECT_EQ(row->parent(), list);
            EXPECT_EQ(list->indexOfChild(row), k);
            EXPECT_EQ(row->actionInterface()->actionNames(),
                      QStringList{QAccessibleActionInterface::toggleAction()});
            heard.emplace_back(row->text(QAccessible::Name), bool(row->state().checked));
        }
        return heard;
    };
    EXPECT_EQ(rowsHeard(), listedAnswers(answers()));
    // childAt takes screen coordinates, hence the mapping from the viewport. Pointers are
    // compared, so the lookup by position has to return the very interface that child(1) gives.
    EXPECT_EQ(list->childAt(answers()->viewport()->mapToGlobal(answerRect(1).center()).x(),
                            answers()->viewport()->mapToGlobal(answerRect(1).center()).y()),
              list->child(1));

    click(QStringLiteral("btnQNext"));
    EXPECT_EQ(rowsHeard(), (Listed{{QStringLiteral("да"), true}, {QStringLiteral("нет"), false}}));
    list->child(1)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(window->test().Units[1]->Variants[1]->Checked);
    EXPECT_TRUE(list->child(1)->state().checked);
    // Index 2 was a row of the first question, but this one has two variants, so the list must not
    // go on offering it.
    EXPECT_EQ(list->child(2), nullptr);
}

// A row chosen on the previous question does not carry "Удалить" or Delete over to this one.
TEST_F(Answers, DeleteRemovesNothingWhileRemoveIsOff) {
    openTest({threeVariants(), threeVariants()});
    tabIntoTheList(*window, question(), answers());
    selectAnswer(1);
    ASSERT_TRUE(button(QStringLiteral("btnARemove"))->isEnabled());
    QTest::keyClick(answers(), Qt::Key_PageDown, Qt::ControlModifier);
    // currentQuestion() counts from 1, so question 2 is Units[1] below.
    ASSERT_EQ(window->currentQuestion(), 2);
    EXPECT_FALSE(button(QStringLiteral("btnARemove"))->isEnabled());
    // Both questions have three variants, so a row 1 carried over would name an existing variant
    // here. No message is scripted, as Delete must not even ask.
    QTest::keyClick(answers(), Qt::Key_Delete);
    EXPECT_EQ(window->test().Units[1]->VariantCount, 3);
    EXPECT_EQ(answers()->selectedRow(), -1) << "no row shows as chosen";
}

TEST_F(Answers, ListHasOneColumnNoEditingAndAHeaderThatIgnoresClicks) {
    // No file is opened: the test a fresh window starts with gets one question and one variant.
    click(QStringLiteral("btnQAdd"));
    click(QStringLiteral("btnAAdd"));
    AnswerListView* list = answers();
    EXPECT_EQ(list->model()->columnCount(), 1);
    EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal).toString(),
              QStringLiteral("Варианты ответа"));
    EXPECT_EQ(list->columnWidth(0), list->viewport()->width()) << "the column fills the list";
    EXPECT_TRUE(answerIndex(0).flags().testFlag(Qt::ItemIsUserCheckable));
    EXPECT_FALSE(answerIndex(0).flags().testFlag(Qt::ItemIsEditable));

    const QString before = caption();
    // The variant just added is the selected row, so the clicks on the header have a selection
    // they could disturb.
    const int selected = list->selectedRow();
    QTest::mouseClick(list->horizontalHeader()->viewport(), Qt::LeftButton);
    QTest::mouseDClick(list->horizontalHeader()->viewport(), Qt::LeftButton);
    EXPECT_EQ(caption(), before);
    EXPECT_EQ(list->selectedRow(), selected);
}

} // namespace
