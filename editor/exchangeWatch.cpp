/*
 * Drives a QProgressDialog from the work's own progress calls: advance moves the bar at most once
 * in 50 ms, but reports on every call whether the user has cancelled. The dialog is a member, so
 * destroying the watch takes it off the screen.
 */
#include "exchangeWatch.h"

#include <QElapsedTimer>
#include <QProgressDialog>
#include <algorithm>

namespace {

class ProgressDialogWatch final : public ExchangeWatch {
public:
    ProgressDialogWatch(QWidget* parent, const ExchangeWatchRequest& request)
        : dialog(request.label, QStringLiteral("Отмена"), 0, kSteps, parent) {
        dialog.setObjectName(QStringLiteral("ExchangeProgress"));
        dialog.setWindowTitle(request.caption);
        dialog.setWindowModality(Qt::WindowModal);
        dialog.setMinimumDuration(1000);
        // Reaching the maximum neither resets nor hides the dialog.
        dialog.setAutoReset(false);
        dialog.setAutoClose(false);
        dialog.setValue(0);
        sinceUpdate.start();
    }

    bool advance(std::size_t done, std::size_t total) override {
        // The dialog takes the events of the window while it is shown, a few times a second:
        // more often would only slow the work.
        if (sinceUpdate.elapsed() >= 50) {
            sinceUpdate.restart();
            const double part = total == 0 ? 0.0 : static_cast<double>(done) / total;
            // The bar stops at 999 of 1000, even if done exceeds total: half the work gives 0.5 *
            // 999, cut to 499.
            dialog.setValue(static_cast<int>(std::min(part, 1.0) * (kSteps - 1)));
        }
        return !dialog.wasCanceled();
    }

private:
    static constexpr int kSteps = 1000;
    QProgressDialog dialog;
    QElapsedTimer sinceUpdate;
};

} // namespace

std::unique_ptr<ExchangeWatch> watchWithProgressDialog(QWidget* parent,
                                                       const ExchangeWatchRequest& request) {
    return std::make_unique<ProgressDialogWatch>(parent, request);
}
