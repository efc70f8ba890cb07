/*
 * Checks the progress dialog behind startProgressDialog. The caller holds a LongWork and reports
 * the amount done through advance, whose result says whether to go on; the dialog shows the count,
 * its cancel makes advance return false from then on, and destroying the LongWork removes the
 * dialog.
 */
#include "longWork.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Found by object name among the window's children, so null also tells that the dialog is gone.
QProgressDialog* progressDialogOf(const QWidget& window) {
    return window.findChild<QProgressDialog*>(QStringLiteral("ProgressDialog"));
}

TEST(ProgressDialog, WaitsASecondThenCancelStopsTheWorkForGood) {
    QWidget window;
    window.show();
    std::unique_ptr<LongWork> work = startProgressDialog(
        &window, {QStringLiteral("Печать теста…"), QStringLiteral("Печать"), 10});
    QProgressDialog* dialog = progressDialogOf(window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->minimumDuration(), 1000);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Печать"));
    EXPECT_EQ(dialog->labelText(), QStringLiteral("Печать теста…"));
    const auto* cancel = dialog->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), QStringLiteral("Отмена"));

    EXPECT_TRUE(work->advance(3));
    EXPECT_EQ(dialog->value(), 3);
    dialog->cancel();
    EXPECT_FALSE(work->advance(4));
    EXPECT_TRUE(work->stopped());
    EXPECT_FALSE(work->advance(5)) << "a stopped work must not be let to go on";

    work.reset();
    EXPECT_EQ(progressDialogOf(window), nullptr) << "the dialog closes with the work";
}

TEST(ProgressDialog, CountsBeyondTheRangeOfAnIntInCoarserSteps) {
    QWidget window;
    constexpr std::int64_t total = std::int64_t{std::numeric_limits<int>::max()} * 3;
    std::unique_ptr<LongWork> work = startProgressDialog(
        &window, {QStringLiteral("Экспорт…"), QStringLiteral("Экспорт"), total});
    QProgressDialog* dialog = progressDialogOf(window);
    ASSERT_NE(dialog, nullptr);
    // Half of 6442450941 is 3221225470, itself past the int maximum of 2147483647, so the count
    // must be scaled down before it reaches the dialog.
    EXPECT_TRUE(work->advance(total / 2));
    EXPECT_GT(dialog->value(), 0);
    EXPECT_LT(dialog->value(), dialog->maximum());
    EXPECT_TRUE(work->advance(total));
    EXPECT_EQ(dialog->value(), dialog->maximum());
}

} // namespace
