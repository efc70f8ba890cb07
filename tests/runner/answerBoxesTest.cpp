/*
 * Drives the runner's window through its answer boxes: layout, scrolling, wrapping, mouse and
 * keyboard. Each test opens a small sample test; those that look at boxes then press cmdNext,
 * since the opening page has none. They compare the widgets' geometry, focus and state, and in
 * places the ticks stored in window->test(). Tests that move the focus with real focus changes
 * first activate the window and wait for it.
 */
#include "runnerFixture.h"
#include "variantLimit.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

using AnswerBoxes = RunnerWindowTest;

// The whole box is on screen, nothing of it clipped by the scrolling panel.
bool wholeOnScreen(const QCheckBox* box) {
    // visibleRegion leaves out what parent widgets clip, so a box scrolled partly away gives a
    // smaller rectangle and a hidden one an empty rectangle.
    return box->visibleRegion().boundingRect() == box->rect();
}

// A text of `length` characters (bytes in the test file), of words unless `words` is false.
std::string textOf(int length, bool words) {
    const QString pattern =
        words ? QStringLiteral("очень длинный вариант ответа ") : QStringLiteral("ж");
    QString text;
    // Whole patterns are added until the text is long enough, then the surplus is cut. For 255
    // characters the 29-character phrase is repeated 9 times, to 261.
    while (text.size() < length)
        text += pattern;
    return text.left(length).toStdString();
}

SampleTest oneQuestion(const std::vector<SampleVariant>& variants) {
    SampleTest test;
    test.questions = {{"Выберите", variants}};
    return test;
}

std::vector<SampleVariant> numberedVariants(int count) {
    std::vector<SampleVariant> variants;
    // The texts count from 1, while the boxes and their object names count from 0.
    for (int k = 1; k <= count; ++k)
        variants.push_back({"вариант " + std::to_string(k)});
    return variants;
}

TEST_F(AnswerBoxes, MoreBoxesThanFitScrollAndTheFocusedBoxComesIntoView) {
    openSample(oneQuestion(numberedVariants(12)));
    click("cmdNext");
    const std::vector<QCheckBox*> boxes = answerBoxes();
    ASSERT_EQ(boxes.size(), 12u);
    const int boxWidth = boxes[0]->width();
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        // Rows are 17 pixels high with no gap, starting at 22, so the last box, k = 11, has its
        // top at 209.
        EXPECT_EQ(boxes[k]->geometry(), QRect(5, 22 + 17 * k, boxWidth, 17));
    }
    EXPECT_TRUE(wholeOnScreen(boxes[0]));
    EXPECT_FALSE(wholeOnScreen(boxes[11]));

    // Tab from the memo through every box: each one is on screen once it has the focus.
    window->activateWindow();
    // Keyboard focus needs an active window; without the wait the key presses could find no
    // focused widget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    control<QPlainTextEdit>("Question")->setFocus();
    for (QCheckBox* box : boxes) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Fatal, because the next Tab is sent to whichever widget has the focus now.
        ASSERT_EQ(QApplication::focusWidget(), box);
        EXPECT_TRUE(wholeOnScreen(box)) << box->objectName().toStdString();
    }
    QTest::keyClick(boxes[11], Qt::Key_Space);
    // The key must change the test's own data, not just the look of the box.
    EXPECT_TRUE(window->test().Units[0]->Variants[11]->Checked);
    // And back up with the arrow key.
    for (int k = 10; k >= 0; --k)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    // Eleven presses of Up lead from box 11 to box 0, which must have been scrolled back into
    // view.
    EXPECT_EQ(QApplication::focusWidget(), boxes[0]);
    EXPECT_TRUE(wholeOnScreen(boxes[0]));

    auto* scroller = control<QScrollArea>("scrMiddle");
    ASSERT_NE(scroller, nullptr);
    EXPECT_TRUE(scroller->verticalScrollBar()->isVisible());
    EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible());
    // QRect::right() is the last column inside the box, so this asks for 5 free pixels on the
    // right, matching the 5 on the left.
    EXPECT_LE(boxes[0]->geometry().right() + 5, scroller->viewport()->width() - 1)
        << "the boxes leave room for the scroll bar";
}

TEST_F(AnswerBoxes, ATextWiderThanItsBoxWrapsAndTheBoxGrows) {
    // One text can break at spaces, the other has none and must be broken inside the run of
    // letters.
    const std::vector<std::string> longTexts = {textOf(255, true), textOf(255, false)};
    openSample(oneQuestion({{"короткий"}, {longTexts[0]}, {longTexts[1]}, {"тоже короткий"}}));
    click("cmdNext");
    const std::vector<QCheckBox*> boxes = answerBoxes();
    ASSERT_EQ(boxes.size(), 4u);

    // The frame's width less 5 pixels on each side.
    const int boxWidth = control<QFrame>("pnlMiddle")->width() - 10;
    EXPECT_EQ(boxes[0]->geometry(), QRect(5, 22, boxWidth, 17));
    for (int k = 1; k <= 2; ++k) {
        SCOPED_TRACE(k);
        const QCheckBox* box = boxes[k];
        EXPECT_EQ(box->width(), boxWidth);
        EXPECT_GT(box->height(), 17);
        EXPECT_LE(box->sizeHint().width(), box->width()) << "no text cut at the right";
        EXPECT_LE(box->sizeHint().height(), box->height()) << "no line cut at the bottom";
        // QRect::bottom() is the last row inside the box, so the next one starts a row lower: a
        // box at 22 with height 17 ends at 38 and is followed at 39.
        EXPECT_EQ(box->y(), boxes[k - 1]->geometry().bottom() + 1);
        // The accessible name keeps the text without the inserted line breaks.
        EXPECT_EQ(box->accessibleName().toStdString(), longTexts[k - 1]);
        // Every character is shown: only the breaks stand where spaces were, or none.
        QString shown = box->text();
        // Undoes the wrapping: a break replaced a space in the first long text, but was simply
        // inserted in the second.
        shown.replace(QLatin1Char('\n'), k == 1 ? QStringLiteral(" ") : QString());
        EXPECT_EQ(shown, QString::fromStdString(longTexts[k - 1]).trimmed());
    }
    EXPECT_EQ(boxes[3]->geometry(), QRect(5, boxes[2]->geometry().bottom() + 1, boxWidth, 17));
}

TEST_F(AnswerBoxes, AClickAnywhereInTheBoxTicksIt) {
    openSample(oneQuestion({{"а"}, {"б"}}));
    click("cmdNext");
    QCheckBox* box = answerBox(0);
    ASSERT_EQ(box->width(), 540);
    int clicks = 0;
    // From near the left edge to near the right one, whose last column is 539. Most of these
    // points lie beyond the one-letter label.
    for (const int x : {1, 40, 270, 538}) {
        SCOPED_TRACE(x);
        const QPoint at(x, box->height() / 2);
        QTest::mousePress(box, Qt::LeftButton, {}, at);
        QTest::mouseRelease(box, Qt::LeftButton, {}, at);
        ++clicks;
        // The ticks are not reset between points, so the state alternates: on after the first and
        // third click, off after the second and fourth.
        EXPECT_EQ(box->isChecked(), clicks % 2 == 1);
        EXPECT_EQ(window->test().Units[0]->Variants[0]->Checked, clicks % 2 == 1);
    }
    EXPECT_FALSE(answerBox(1)->isChecked());
}

TEST_F(AnswerBoxes, EnterPressesTheFocusedButtonAndTheArrowsMoveBetweenBoxes) {
    openSample(threeQuestions());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    // Return is the main key and Enter the keypad's; Qt reports them as different keys.
    for (const Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(enter == Qt::Key_Return ? "Return" : "Enter");
        auto* next = control<QPushButton>("cmdNext");
        next->setFocus();
        QTest::keyClick(next, enter);
        EXPECT_EQ(window->currentQuestion(), 1);
        auto* previous = control<QPushButton>("cmdPrev");
        previous->setFocus();
        QTest::keyClick(previous, enter);
        EXPECT_EQ(window->currentQuestion(), 0);
    }
    // The answer has to be queued before the key is pressed. It is No, so the test stays open for
    // the steps that follow.
    expectConfirmation(runnerText::resultQuestion, Prompts::Answer::No);
    control<QPushButton>("cmdDone")->setFocus();
    QTest::keyClick(control<QPushButton>("cmdDone"), Qt::Key_Return);
    EXPECT_TRUE(prompts.allAnswered());

    click("cmdNext");
    answerBox(0)->setFocus();
    // Down twice to the last box, where Down stays; Up twice to the first, where Up stays.
    const struct {
        Qt::Key key;
        const char* focused;
    } steps[] = {{Qt::Key_Down, "chk1"}, {Qt::Key_Down, "chk2"}, {Qt::Key_Down, "chk2"},
                 {Qt::Key_Up, "chk1"},   {Qt::Key_Up, "chk0"},   {Qt::Key_Up, "chk0"}};
    for (const auto& step : steps) {
        QTest::keyClick(QApplication::focusWidget(), step.key);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), step.focused);
    }
    for (QCheckBox* box : answerBoxes())
        EXPECT_FALSE(box->isChecked()) << "the arrows only move";
}

// A page is built and cleared whole, up to the most variants the runner shows (the cost is the
// benchmark's).
TEST_F(AnswerBoxes, APageOfTheMostVariantsShownIsBuiltInOrderAndClearedWhole) {
    openSample(oneQuestion(numberedVariants(kMostVariantsShown)));
    click("cmdNext");
    const std::vector<QCheckBox*> boxes = answerBoxes();
    ASSERT_EQ(boxes.size(), static_cast<std::size_t>(kMostVariantsShown));
    // ASSERT stops at the first wrong box, which avoids a flood of messages on a page this long.
    for (int k = 0; k < kMostVariantsShown; ++k) {
        ASSERT_EQ(boxes[k]->objectName(), QStringLiteral("chk%1").arg(k));
        ASSERT_EQ(boxes[k]->y(), 22 + 17 * k);
        // Tab goes from each box to the next.
        if (k > 0) {
            ASSERT_EQ(boxes[k - 1]->nextInFocusChain(), boxes[k]) << k;
        }
    }
    // Back on the opening page no box may remain from the question just left.
    click("cmdPrev");
    EXPECT_TRUE(answerBoxes().empty());
}

} // namespace
