/*
 * Checks the runner's pages from the outside: captions, memo text, visible buttons, answer boxes,
 * layout and keyboard access. Each test starts with a fresh window from the fixture, and those
 * that need questions open a sample file first, which leaves the window on title page 0; one click
 * on cmdNext then reaches question 1. Input goes in through widgets, and the outcome is read from
 * the widgets or from the loaded test's `Checked` flags.
 */
#include "runnerFixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

using RunnerPages = RunnerWindowTest;

TEST_F(RunnerPages, StartsOnTheChooseTestPageWithNoButtons) {
    EXPECT_EQ(window->objectName(), "frmMainViewer");
    EXPECT_EQ(caption(), "Orvik - вопрос 0 из 0");
    EXPECT_EQ(memoText(), "\n\n\nВыберите тест");
    EXPECT_EQ(shownButtons(), "---");
    EXPECT_TRUE(answerBoxes().empty());
    EXPECT_FALSE(window->windowIcon().isNull());
}

TEST_F(RunnerPages, StepsThroughThePagesWithTheButtonsOfEachPage) {
    openSample(threeQuestions());
    struct Page {
        int number;
        QString memo;
        QString buttons;
    };
    // The title page has no way back and the last question no way forward, while cmdDone is
    // offered on all four pages.
    const Page pages[] = {{0, "\n\n\n12\n\nДроби", "-DN"},
                          {1, "Вопрос 1", "PDN"},
                          {2, "Вопрос 2", "PDN"},
                          {3, "Вопрос 3", "PD-"}};
    for (const Page& page : pages) {
        SCOPED_TRACE(page.number);
        // Opening the sample already shows page 0, so only the later pages need a click.
        if (page.number > 0)
            click("cmdNext");
        EXPECT_EQ(caption(), QStringLiteral("Orvik - вопрос %1 из 3").arg(page.number));
        EXPECT_EQ(memoText(), page.memo);
        EXPECT_EQ(shownButtons(), page.buttons);
    }
    // The first loop ends on page 3, so the first step back must show 2.
    for (int number = 2; number >= 0; --number) {
        click("cmdPrev");
        EXPECT_EQ(caption(), QStringLiteral("Orvik - вопрос %1 из 3").arg(number));
    }
    EXPECT_EQ(memoText(), "\n\n\n12\n\nДроби");
    EXPECT_EQ(shownButtons(), "-DN");
}

TEST_F(RunnerPages, AQuestionPageShowsItsTextAndOneBoxPerVariantInOrder) {
    SampleTest test;
    // The first text has a Windows line break, which the memo must give back as a single "\n". The
    // second question has no variants, to test an empty answer panel.
    test.questions = {{"Сколько будет\r\n2 + 2?", {{"3"}, {"4", true}, {"4 & 5"}}},
                      {"Без вариантов", {}}};
    openSample(test);
    click("cmdNext");

    EXPECT_EQ(memoText(), "Сколько будет\n2 + 2?");
    const std::vector<QCheckBox*> boxes = answerBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    // Boxes are stacked without gaps: the first starts at 22 and each is 17 high, giving 22, 39
    // and 56.
    const int tops[] = {22, 39, 56};
    const QString texts[] = {"3", "4", "4 & 5"};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(boxes[k]->objectName(), QStringLiteral("chk%1").arg(k));
        // The accessible name must equal the raw answer, ampersand included, whatever escaping the
        // visible label needs.
        EXPECT_EQ(boxes[k]->accessibleName(), texts[k]);
        EXPECT_TRUE(QKeySequence::mnemonic(boxes[k]->text()).isEmpty())
            << "an ampersand in an answer must show, not make an accelerator";
        EXPECT_EQ(boxes[k]->geometry(),
                  QRect(5, tops[k], control<QFrame>("pnlMiddle")->width() - 10, 17));
        EXPECT_FALSE(boxes[k]->isChecked());
        EXPECT_TRUE(boxes[k]->isVisible());
    }

    // Moving to a question without variants must also remove the three boxes of the previous one.
    click("cmdNext");
    EXPECT_EQ(memoText(), "Без вариантов");
    EXPECT_TRUE(answerBoxes().empty());
}

TEST_F(RunnerPages, TicksByMouseKeyboardOrAssistiveTechSurvivePaging) {
    openSample(threeQuestions());
    click("cmdNext");
    // Question 1 gets box 0 by mouse and box 2 by the space key, leaving box 1 clear as a control;
    // question 2 gets box 1 through the accessibility interface.
    tick(answerBox(0));
    QTest::keyClick(answerBox(2), Qt::Key_Space);
    click("cmdNext");
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(answerBox(1));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->actionInterface(), nullptr);
    box->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());

    const auto& units = window->test().Units;
    EXPECT_TRUE(units[0]->Variants[0]->Checked);
    EXPECT_FALSE(units[0]->Variants[1]->Checked);
    EXPECT_TRUE(units[0]->Variants[2]->Checked);
    EXPECT_TRUE(units[1]->Variants[1]->Checked);

    // Box names repeat from question to question, so the ticks shown here must come from the
    // stored flags of question 1. The boxes are looked up again after paging instead of keeping
    // old pointers.
    click("cmdPrev");
    EXPECT_TRUE(answerBox(0)->isChecked());
    EXPECT_FALSE(answerBox(1)->isChecked());
    EXPECT_TRUE(answerBox(2)->isChecked());
    // A second click on a ticked box must clear the stored flag too.
    tick(answerBox(0));
    EXPECT_FALSE(units[0]->Variants[0]->Checked);

    click("cmdNext");
    EXPECT_TRUE(answerBox(1)->isChecked());
}

TEST_F(RunnerPages, ResizingKeepsNextAtTheRightAndResultInTheMiddle) {
    // Laid out at 120 pixels per inch, shown on the offscreen screen's 96.
    ASSERT_EQ(control<QPushButton>("cmdDone")->width(), 88);
    const int shownWidth = control<QFrame>("pnlBottom")->width();
    // Checked before any resize, since the first layout must not depend on a resize made by the
    // test.
    EXPECT_EQ(control<QPushButton>("cmdNext")->x(), shownWidth - 10 - 88)
        << "placed when the window is shown";
    struct Case {
        int width;
        int half; // of the bottom panel, a half rounded to the even neighbour
    };
    // Odd widths give halves ending in .5: 687 / 2 = 343.5 goes up to 344, while 685 / 2 = 342.5
    // goes down to 342. Ordinary rounding up would fail the last case.
    for (const Case c : {Case{800, 400}, Case{687, 344}, Case{685, 342}}) {
        SCOPED_TRACE(c.width);
        window->resize(c.width, window->height());
        // The expected positions below are computed from the window's width, so the panel must
        // span all of it.
        ASSERT_EQ(control<QFrame>("pnlBottom")->width(), c.width);
        EXPECT_EQ(control<QPushButton>("cmdPrev")->pos(), QPoint(10, 0));
        EXPECT_EQ(control<QPushButton>("cmdNext")->pos(),
                  QPoint(c.width - 10 - control<QPushButton>("cmdNext")->width(), 0));
        // 44 is half of the button's 88 pixels, so at width 800 its left edge is at 400 - 44 =
        // 356.
        EXPECT_EQ(control<QPushButton>("cmdDone")->pos(), QPoint(c.half - 44, 0));
        // QRect's bottom edge is inclusive, hence the height minus 1.
        EXPECT_EQ(control<QLabel>("lblEgg")->geometry().bottomLeft(),
                  QPoint(0, control<QFrame>("pnlBottom")->height() - 1));
    }
}

TEST_F(RunnerPages, ADoubleClickInTheBottomLeftCornerShowsTheGreeting) {
    openSample(threeQuestions());
    click("cmdNext");
    // The point is given in panel coordinates and mapped to the window, because childAt() works in
    // the window's own. Finding the label there proves that no other widget covers the corner.
    QWidget* corner = window->childAt(
        control<QFrame>("pnlBottom")
            ->mapTo(window.get(), QPoint(1, control<QFrame>("pnlBottom")->height() - 2)));
    ASSERT_EQ(corner, control<QLabel>("lblEgg"));

    prompts.expectMessage({"ПРЕВЕД СТУДЕНТЕГИ!!!\nудачно отстреляться ;)", "АхтунГ",
                           Prompts::Icon::Information, Prompts::Buttons::Ok, Prompts::Answer::Ok});
    QTest::mouseDClick(corner, Qt::LeftButton);
    EXPECT_TRUE(prompts.allAnswered());
    // The greeting must leave the current page and its boxes as they were.
    EXPECT_EQ(caption(), "Orvik - вопрос 1 из 3");
    EXPECT_EQ(memoText(), "Вопрос 1");
    EXPECT_EQ(answerBoxes().size(), 3u);
}

TEST_F(RunnerPages, TabGoesThroughTheButtonsTheMemoAndTheAnswerBoxes) {
    openSample(threeQuestions());
    click("cmdNext");
    control<QPushButton>("cmdPrev")->setFocus();
    QStringList order{window->focusWidget()->objectName()};
    // The starting widget is already in the list, so six Tab presses give the seven names
    // expected. Tab must also leave the memo instead of being typed into it.
    for (int step = 0; step < 6; ++step) {
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
        order << window->focusWidget()->objectName();
    }
    EXPECT_EQ(order,
              QStringList({"cmdPrev", "cmdDone", "cmdNext", "Question", "chk0", "chk1", "chk2"}));

    // Focus has ended on chk2, so the space key ticks the third variant.
    QTest::keyClick(window->focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(window->test().Units[0]->Variants[2]->Checked);
    control<QPushButton>("cmdNext")->setFocus();
    QTest::keyClick(control<QPushButton>("cmdNext"), Qt::Key_Space);
    EXPECT_EQ(caption(), "Orvik - вопрос 2 из 3");
}

TEST_F(RunnerPages, TheMenuAndOpenAreReachableFromTheKeyboard) {
    // Keyboard shortcuts are matched against the active window, so activation is required before
    // any key is sent.
    QApplication::setActiveWindow(window.get());
    ASSERT_EQ(QApplication::activeWindow(), window.get());

    // An empty answer stands for a dialog closed without a file; the counter shows that Ctrl+O
    // opened it.
    prompts.expectFile(std::nullopt);
    QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(prompts.fileDialogs, 1);

    // Qt::Key has no named constants for Cyrillic letters, so the key code is the character's
    // Unicode value.
    QTest::sendKeyEvent(QTest::Click, window.get(), static_cast<Qt::Key>(u'Т'), QStringLiteral("т"),
                        Qt::AltModifier);
    EXPECT_TRUE(control<QMenu>("mnuTest")->isVisible())
        << "Alt with the underlined letter opens the menu";
    // An open popup menu captures input, so it is closed before the window goes away.
    control<QMenu>("mnuTest")->close();
}

} // namespace
