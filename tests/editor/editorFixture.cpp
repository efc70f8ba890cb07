/*
 * Gives the editor tests their helpers: test files are written and read through the model, and a
 * shown window is driven by simulated clicks. openTest writes a file, and openFile queues its name
 * and triggers the menu item, whose dialog then takes the name from the script; the name must be
 * queued first. A failed ASSERT ends only the helper it stands in, not the test that called it.
 */
#include "editorFixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

void writeTestFile(const QString& path, const std::vector<QuestionData>& questions,
                   const std::string& number, const std::string& title) {
    TestData test;
    test.number = number;
    test.title = title;
    // As a new test comes up in the editor: both random options ticked.
    test.randomUnits = true;
    test.randomVariants = true;
    test.questions = questions;
    ASSERT_TRUE(saveTest(test, path.toStdString())) << path.toStdString();
}

clsTestCase readTestFile(const QString& path) {
    clsTestCase test;
    test.Clear();
    test.FileName = path.toStdString();
    // ASSERT cannot be used in a function that returns a value, so after a failed load the caller
    // still gets a test object and runs on.
    EXPECT_TRUE(test.LoadFromFile()) << path.toStdString();
    return test;
}

std::vector<std::pair<QString, bool>> listedAnswers(const AnswerListView* answers) {
    std::vector<std::pair<QString, bool>> listed;
    const QAbstractItemModel* rows = answers->model();
    for (int row = 0; row < rows->rowCount(); ++row) {
        const QModelIndex index = rows->index(row, 0);
        listed.emplace_back(index.data().toString(),
                            index.data(Qt::CheckStateRole).toInt() == Qt::Checked);
    }
    return listed;
}

EditorTest::EditorTest() : window(std::make_unique<TfrmMainConstructor>(prompts, fileSystem)) {
    window->show();
    // Clicks and row rectangles need a window that is really on the screen. A constructor cannot
    // use ASSERT either.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
}

QString EditorTest::info() const {
    return child<QLabel>(QStringLiteral("lblInfo"))->text();
}

QString EditorTest::statusText() const {
    return child<QStatusBar>(QStringLiteral("StatusBar"))->currentMessage();
}

void EditorTest::click(const QString& buttonName) {
    QToolButton* target = button(buttonName);
    ASSERT_NE(target, nullptr);
    // A click on a disabled button would do nothing without a word, so the reason is reported
    // here.
    ASSERT_TRUE(target->isEnabled()) << buttonName.toStdString() << " is disabled";
    QTest::mouseClick(target, Qt::LeftButton);
}

void EditorTest::trigger(const QString& menuItemName) {
    QAction* item = window->findChild<QAction*>(menuItemName);
    ASSERT_NE(item, nullptr) << "no menu item " << menuItemName.toStdString();
    item->trigger();
}

void EditorTest::openFile(const QString& file) {
    prompts.expectFile(file);
    trigger(QStringLiteral("mnuFileOpen"));
}

void EditorTest::openTest(const std::vector<QuestionData>& questions) {
    const QString file = path(QStringLiteral("opened.orvik"));
    writeTestFile(file, questions);
    openFile(file);
    // Catches a file that was not loaded in full before a test indexes into its units.
    ASSERT_EQ(window->test().UnitCount, static_cast<int>(questions.size()));
}

void EditorTest::addQuestion(const QuestionData& wanted) {
    click(QStringLiteral("btnQAdd"));
    typeText(question(), QString::fromStdString(wanted.text));
    for (const VariantData& variant : wanted.variants) {
        click(QStringLiteral("btnAAdd"));
        // The new variant is the last row.
        const int row = answerRows() - 1;
        selectAnswer(row);
        prompts.expectInput(QString::fromStdString(variant.text));
        doubleClickAnswers(answerRect(row).center());
        // The tick is set through the list's model, so it does not depend on where the check box
        // is drawn.
        if (variant.right)
            answers()->model()->setData(answerIndex(row), Qt::Checked, Qt::CheckStateRole);
    }
}

void EditorTest::selectAnswer(int row) {
    QTest::mouseClick(answers()->viewport(), Qt::LeftButton, {}, answerRect(row).center());
}

void EditorTest::doubleClickAnswers(QPoint at) {
    QWidget* viewport = answers()->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
}

QPoint EditorTest::checkBoxOf(int row) const {
    AnswerListView* list = answers();
    // Asks the style where it would draw the check box for this row. Without HasCheckIndicator the
    // style would lay the item out as having none.
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.rect = answerRect(row);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    return list->style()
        ->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list)
        .center();
}
