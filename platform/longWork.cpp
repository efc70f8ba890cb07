#include "longWork.h"

#include <QElapsedTimer>
#include <QProgressDialog>
#include <algorithm>
#include <limits>

bool LongWork::advance(std::int64_t done) {
    if (!stopRequested)
        stopRequested = !show(done);
    return !stopRequested;
}

namespace {

constexpr int kShowAfterMs = 1000;
// The dialog takes the window's events each time it moves: a few times a second is enough, more
// often would only slow the work.
constexpr int kUpdateEveryMs = 50;

class ProgressDialogWork final : public LongWork {
public:
    ProgressDialogWork(QWidget* parent, const LongWorkRequest& request)
        : dialog(request.label, QStringLiteral("Отмена"), 0, 0, parent) {
        // QProgressDialog counts in int; a larger total is shown in coarser steps.
        constexpr std::int64_t intMax = std::numeric_limits<int>::max();
        const std::int64_t total = std::max<std::int64_t>(request.total, 1);
        divisor = total > intMax ? total / intMax + 1 : 1;
        dialog.setObjectName(QStringLiteral("ProgressDialog"));
        dialog.setWindowTitle(request.caption);
        dialog.setAccessibleName(request.label);
        // Modal, so that setValue lets the dialog repaint and take "Отмена" while the window
        // behind it takes no input.
        dialog.setWindowModality(Qt::WindowModal);
        dialog.setAutoClose(false);
        dialog.setAutoReset(false);
        dialog.setMinimumDuration(kShowAfterMs);
        dialog.setRange(0, static_cast<int>(total / divisor));
        dialog.setValue(0);
    }

protected:
    bool show(std::int64_t done) override {
        const int value =
            static_cast<int>(std::clamp<std::int64_t>(done / divisor, 0, dialog.maximum()));
        const bool due = !sinceUpdate.isValid() || sinceUpdate.elapsed() >= kUpdateEveryMs ||
                         value == dialog.maximum();
        if (due && value != dialog.value()) {
            sinceUpdate.start();
            dialog.setValue(value);
        }
        return !dialog.wasCanceled();
    }

private:
    QProgressDialog dialog;
    std::int64_t divisor = 1;
    QElapsedTimer sinceUpdate;
};

} // namespace

std::unique_ptr<LongWork> startProgressDialog(QWidget* parent, const LongWorkRequest& request) {
    return std::make_unique<ProgressDialogWork>(parent, request);
}
