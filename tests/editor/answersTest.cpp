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

TEST_F(Answers, EmptyInputChangesNothingCancelStoresTheSameText) {
    openTest({threeVariants()});
    const QString unchanged = caption();
    selectAnswer(0);
    prompts.expectInput(QString());
    doubleClickAnswers(answers()->visualItemRect(answers()->item(0, 0)).center());
    EXPECT_EQ(window->test().Units[0]->Variants[0]->Text, "Лион");
    EXPECT_EQ(answers()->item(0, 0)->text(), QStringLiteral("Лион"));
    EXPECT_EQ(caption(), unchanged);

    // A cancelled input box returns its preset, which is stored again.
    prompts.expectInput(std::nullopt);
    doubleClickAnswers(answers()->visualItemRect(answers()->item(0, 0)).center());
    EXPECT_EQ(window->test().Units[0]->Variants[0]->Text, "Лион");
    EXPECT_EQ(caption(), unchanged + QStringLiteral(" *"));
}

TEST_F(Answers, DoubleClickWithNothingSelectedAsksNothing) {
    openTest({threeVariants()});
    doubleClickAnswers(QPoint(5, answers()->viewport()->height() - 5));
    EXPECT_TRUE(prompts.inputRequests.empty());
}

TEST_F(Answers, TicksSetTheRightAnswerWithoutMarkingTheTest) {
    openTest({threeVariants()});
    const QString unchanged = caption();
    // As assistive technology or a click on the box would: the item's state changes.
    answers()->item(0, 0)->setCheckState(Qt::Checked);
    answers()->item(1, 0)->setCheckState(Qt::Unchecked);
    const clsTestUnit& unit = *window->test().Units[0];
    EXPECT_TRUE(unit.Variants[0]->Checked);
    EXPECT_FALSE(unit.Variants[1]->Checked);
    EXPECT_FALSE(unit.Variants[2]->Checked);
    EXPECT_EQ(caption(), unchanged);

    // Space ticks the selected variant.
    selectAnswer(2);
    QTest::keyClick(answers(), Qt::Key_Space);
    EXPECT_TRUE(unit.Variants[2]->Checked);
    EXPECT_EQ(answers()->item(2, 0)->checkState(), Qt::Checked);
}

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
    QTest::mouseClick(list->horizontalHeader()->viewport(), Qt::LeftButton);
    QTest::mouseDClick(list->horizontalHeader()->viewport(), Qt::LeftButton);
    EXPECT_EQ(caption(), before);
    EXPECT_TRUE(list->selectedItems().isEmpty());
}

} // namespace
