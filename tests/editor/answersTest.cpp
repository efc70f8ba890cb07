#include "editorFixture.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>

namespace {

using Answers = EditorTest;
using Listed = std::vector<std::pair<QString, bool>>;

const Prompts::Message removeVariantQuestion{
    QStringLiteral("Вы действительно хотите этот вариант ответа?"), QStringLiteral("Удаление"),
    Prompts::Icon::Question, Prompts::Buttons::YesNo, Prompts::Answer::Yes};

QuestionData threeVariants() {
    return {"Столица Франции?", {{"Лион"}, {"Париж", true}, {"Ницца"}}};
}

// Tabs into the list as a keyboard user does.
void tabIntoTheList(TfrmMainConstructor& window, QPlainTextEdit* memo, QTableWidget* list) {
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), list);
}

TEST_F(Answers, AddingAVariantAppendsAnEmptyUntickedItemAndMarks) {
    openTest({{"Вопрос", {{"первый", true}}}});
    click(QStringLiteral("btnAAdd"));
    EXPECT_EQ(listedAnswers(answers()), (Listed{{QStringLiteral("первый"), true}, {{}, false}}));
    const clsTestUnit& unit = *window->test().Units[0];
    ASSERT_EQ(unit.VariantCount, 2);
    EXPECT_EQ(unit.Variants[1]->Text, "");
    EXPECT_FALSE(unit.Variants[1]->Checked);
    EXPECT_TRUE(unit.Variants[0]->Checked);
    EXPECT_TRUE(caption().endsWith(QStringLiteral(" *")));
}

// After "Добавить" or Insert, Enter edits the new variant, not the one chosen before.
TEST_F(Answers, ANewVariantIsTheChosenRowThatEnterEdits) {
    openTest({threeVariants()});
    tabIntoTheList(*window, question(), answers());
    selectAnswer(1);
    for (const bool byKey : {false, true}) {
        if (byKey)
            QTest::keyClick(answers(), Qt::Key_Insert);
        else
            click(QStringLiteral("btnAAdd"));
        const int added = answers()->rowCount() - 1;
        EXPECT_EQ(answers()->currentRow(), added);
        EXPECT_EQ(answers()->selectedItems(), QList{answers()->item(added, 0)});
        prompts.expectInput(QStringLiteral("новый %1").arg(added));
        QTest::keyClick(answers(), Qt::Key_Return);
        EXPECT_EQ(prompts.inputRequests.back().preset, QString());
    }
    const clsTestUnit& unit = *window->test().Units[0];
    ASSERT_EQ(unit.VariantCount, 5);
    EXPECT_EQ(unit.Variants[1]->Text, "Париж");
    EXPECT_EQ(unit.Variants[3]->Text, "новый 3");
    EXPECT_EQ(unit.Variants[4]->Text, "новый 4");
}

TEST_F(Answers, DoubleClickEditsTheSelectedVariantAlsoBelowTheLastItem) {
    openTest({threeVariants()});
    selectAnswer(2);
    const QRect lastRow = answers()->visualItemRect(answers()->item(2, 0));
    const QPoint belowTheItems(lastRow.center().x(), lastRow.bottom() + lastRow.height());
    ASSERT_LT(belowTheItems.y(), answers()->viewport()->height());

    prompts.expectInput(QStringLiteral("Марсель"));
    doubleClickAnswers(belowTheItems);

    ASSERT_EQ(prompts.inputRequests.size(), 1u);
    const ScriptedPrompts::InputRequest& asked = prompts.inputRequests[0];
    EXPECT_EQ(asked.caption, QStringLiteral("Ответы"));
    EXPECT_EQ(asked.prompt, QStringLiteral("Введите текст ответа"));
    EXPECT_EQ(asked.preset, QStringLiteral("Ницца"));
    EXPECT_EQ(asked.maxLength, 255);
    EXPECT_EQ(answers()->item(2, 0)->text(), QStringLiteral("Марсель"));
    EXPECT_EQ(window->test().Units[0]->Variants[2]->Text, "Марсель");
    EXPECT_TRUE(caption().endsWith(QStringLiteral(" *")));
}

// Only a new text is a change: an empty one is refused, and a cancelled box or OK on the text as
// it was leave the test unmarked.
TEST_F(Answers, OnlyANewTextChangesTheVariant) {
    openTest({threeVariants()});
    const QString unchanged = caption();
    selectAnswer(0);
    const QPoint onTheItem = answers()->visualItemRect(answers()->item(0, 0)).center();
    for (const std::optional<QString>& input :
         {std::optional<QString>(QString()), std::optional<QString>(),
          std::optional<QString>(QStringLiteral("Лион"))}) {
        prompts.expectInput(input);
        doubleClickAnswers(onTheItem);
        EXPECT_EQ(window->test().Units[0]->Variants[0]->Text, "Лион");
        EXPECT_EQ(answers()->item(0, 0)->text(), QStringLiteral("Лион"));
        EXPECT_EQ(caption(), unchanged) << (input ? input->toStdString() : "cancelled");
    }
    EXPECT_EQ(prompts.inputRequests.size(), 3u);
}

TEST_F(Answers, DoubleClickWithNothingSelectedAsksNothing) {
    openTest({threeVariants()});
    doubleClickAnswers(QPoint(5, answers()->viewport()->height() - 5));
    EXPECT_TRUE(prompts.inputRequests.empty());
}

// Every way of ticking a variant: assistive technology sets the item's state, the mouse
// clicks the check box, the keyboard presses Space on the selected row.
enum class TickWay { AssistiveTechnology, Mouse, Space };

class Ticks : public EditorTest, public testing::WithParamInterface<TickWay> {
protected:
    void toggle(int row) {
        QTableWidget* list = answers();
        switch (GetParam()) {
        case TickWay::AssistiveTechnology: {
            QTableWidgetItem* item = list->item(row, 0);
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            break;
        }
        case TickWay::Mouse:
            QTest::mousePress(list->viewport(), Qt::LeftButton, {}, checkBoxOf(row));
            QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, checkBoxOf(row));
            break;
        case TickWay::Space:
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
    EXPECT_EQ(answers()->item(0, 0)->checkState(), Qt::Checked);
    EXPECT_EQ(caption(), unchanged + QStringLiteral(" *"));

    trigger(QStringLiteral("mnuFileSave"));
    ASSERT_EQ(caption(), unchanged);
    toggle(1);
    EXPECT_FALSE(unit.Variants[1]->Checked);
    EXPECT_EQ(caption(), unchanged + QStringLiteral(" *"));
    EXPECT_FALSE(unit.Variants[2]->Checked);

    prompts.expectMessage({QStringLiteral("В тест были внесены изменения, сохранить?"),
                           QStringLiteral("Предупреждение"), Prompts::Icon::Question,
                           Prompts::Buttons::YesNoCancel, Prompts::Answer::Yes},
                          Prompts::Answer::Cancel);
    EXPECT_FALSE(window->close());
}

std::string tickWayName(const testing::TestParamInfo<TickWay>& info) {
    static const char* const names[] = {"AssistiveTechnology", "Mouse", "Space"};
    return names[static_cast<int>(info.param)];
}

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

    prompts.expectMessage(removeVariantQuestion, Prompts::Answer::No);
    click(QStringLiteral("btnARemove"));
    EXPECT_EQ(window->test().Units[0]->VariantCount, 3);
    EXPECT_EQ(answers()->rowCount(), 3);
    EXPECT_EQ(caption(), unchanged);

    prompts.expectMessage(removeVariantQuestion, Prompts::Answer::Yes);
    click(QStringLiteral("btnARemove"));
    EXPECT_EQ(listedAnswers(answers()),
              (Listed{{QStringLiteral("Лион"), false}, {QStringLiteral("Ницца"), false}}));
    const clsTestUnit& unit = *window->test().Units[0];
    ASSERT_EQ(unit.VariantCount, 2);
    EXPECT_EQ(unit.Variants[1]->Text, "Ницца");
    EXPECT_EQ(caption(), unchanged + QStringLiteral(" *"));
    EXPECT_TRUE(answers()->selectedItems().isEmpty());
    // With nothing selected the button asks nothing.
    click(QStringLiteral("btnARemove"));
}

TEST_F(Answers, RemoveButtonIsOffAfterPagingAndWhenTheListLosesTheFocus) {
    openTest({threeVariants(), threeVariants()});
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    answers()->setFocus();
    selectAnswer(0);
    EXPECT_TRUE(button(QStringLiteral("btnARemove"))->isEnabled());
    click(QStringLiteral("btnQNext"));
    EXPECT_FALSE(button(QStringLiteral("btnARemove"))->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), answers()) << "tool buttons take no focus";

    selectAnswer(1);
    EXPECT_TRUE(button(QStringLiteral("btnARemove"))->isEnabled());
    QTest::keyClick(answers(), Qt::Key_Tab);
    EXPECT_FALSE(button(QStringLiteral("btnARemove"))->isEnabled());
}

TEST_F(Answers, EnterEditsAndDeleteRemovesTheSelectedVariant) {
    openTest({threeVariants()});
    selectAnswer(0);
    prompts.expectInput(QStringLiteral("Лилль"));
    QTest::keyClick(answers(), Qt::Key_Return);
    EXPECT_EQ(window->test().Units[0]->Variants[0]->Text, "Лилль");

    prompts.expectMessage(removeVariantQuestion, Prompts::Answer::Yes);
    QTest::keyClick(answers(), Qt::Key_Delete);
    EXPECT_EQ(window->test().Units[0]->VariantCount, 2);
    EXPECT_EQ(window->test().Units[0]->Variants[0]->Text, "Париж");
}

TEST_F(Answers, TheOnlyVariantCanBeTickedEditedAndRemovedFromTheKeyboard) {
    openTest({{"Вопрос", {{"единственный"}}}});
    tabIntoTheList(*window, question(), answers());
    EXPECT_EQ(answers()->currentRow(), 0);
    // "Удалить" is off until a row is chosen; so is Delete.
    QTest::keyClick(answers(), Qt::Key_Delete);
    EXPECT_EQ(window->test().Units[0]->VariantCount, 1);

    QTest::keyClick(answers(), Qt::Key_Space);
    EXPECT_TRUE(window->test().Units[0]->Variants[0]->Checked);
    prompts.expectInput(QStringLiteral("один"));
    QTest::keyClick(answers(), Qt::Key_Return);
    EXPECT_EQ(window->test().Units[0]->Variants[0]->Text, "один");

    QTest::keyClick(answers(), Qt::Key_Down);
    EXPECT_EQ(answers()->selectedItems().size(), 1);
    EXPECT_TRUE(button(QStringLiteral("btnARemove"))->isEnabled());
    prompts.expectMessage(removeVariantQuestion, Prompts::Answer::Yes);
    QTest::keyClick(answers(), Qt::Key_Delete);
    EXPECT_EQ(window->test().Units[0]->VariantCount, 0);
    EXPECT_EQ(answers()->rowCount(), 0);
}

TEST_F(Answers, ArrowsMoveTheCurrentRowThatEnterAndSpaceActOn) {
    openTest({threeVariants()});
    tabIntoTheList(*window, question(), answers());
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

// A row chosen on the previous question does not carry "Удалить" or Delete over to this one.
TEST_F(Answers, DeleteRemovesNothingWhileRemoveIsOff) {
    openTest({threeVariants(), threeVariants()});
    tabIntoTheList(*window, question(), answers());
    selectAnswer(1);
    ASSERT_TRUE(button(QStringLiteral("btnARemove"))->isEnabled());
    QTest::keyClick(answers(), Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_EQ(window->currentQuestion(), 2);
    EXPECT_FALSE(button(QStringLiteral("btnARemove"))->isEnabled());
    QTest::keyClick(answers(), Qt::Key_Delete);
    EXPECT_EQ(window->test().Units[1]->VariantCount, 3);
    EXPECT_TRUE(answers()->selectedItems().isEmpty()) << "no row shows as chosen";
}

TEST_F(Answers, ListHasOneColumnNoEditingAndAHeaderThatIgnoresClicks) {
    click(QStringLiteral("btnQAdd"));
    click(QStringLiteral("btnAAdd"));
    QTableWidget* list = answers();
    EXPECT_EQ(list->columnCount(), 1);
    EXPECT_EQ(list->horizontalHeaderItem(0)->text(), QStringLiteral("Варианты ответа"));
    EXPECT_EQ(list->columnWidth(0), list->viewport()->width()) << "the column fills the list";
    EXPECT_TRUE(list->item(0, 0)->flags().testFlag(Qt::ItemIsUserCheckable));
    EXPECT_FALSE(list->item(0, 0)->flags().testFlag(Qt::ItemIsEditable));

    const QString before = caption();
    list->clearSelection(); // the new variant's row is chosen
    QTest::mouseClick(list->horizontalHeader()->viewport(), Qt::LeftButton);
    QTest::mouseDClick(list->horizontalHeader()->viewport(), Qt::LeftButton);
    EXPECT_EQ(caption(), before);
    EXPECT_TRUE(list->selectedItems().isEmpty());
}

} // namespace
