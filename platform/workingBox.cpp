// The small modal box shown while work runs on a thread of its own, and the thread it runs on.

#include "prompts.h"

#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QVBoxLayout>
#include <thread>

namespace {

// A title, the text and a bar that moves without telling how far the work has got. Neither
// Escape nor the title bar closes it: only the end of the work does.
class WorkingBox final : public QDialog {
public:
    WorkingBox(QWidget* parent, const QString& text)
        : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
        setObjectName(QStringLiteral("dlgWorking"));
        if (parent != nullptr)
            setWindowTitle(parent->window()->windowTitle());
        setModal(true);
        auto* layout = new QVBoxLayout(this);
        auto* label = new QLabel(text, this);
        auto* bar = new QProgressBar(this);
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        bar->setAccessibleName(text);
        layout->addWidget(label);
        layout->addWidget(bar);
    }

    void finish() {
        workDone = true;
        done(Accepted);
    }
    bool finished() const { return workDone; }

    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override {
        if (!workDone)
            event->ignore();
    }

private:
    bool workDone = false;
};

} // namespace

void Prompts::whileWorking(QWidget*, const QString&, const std::function<void()>& work) {
    std::thread worker(work);
    worker.join();
}

void WidgetPrompts::whileWorking(QWidget* parent, const QString& text,
                                 const std::function<void()>& work) {
    WorkingBox box(parent, text);
    std::thread worker([&box, &work] {
        work();
        // Back on the box's thread: the box ends its loop once the loop runs.
        QMetaObject::invokeMethod(
            &box, [&box] { box.finish(); }, Qt::QueuedConnection);
    });
    if (!box.finished())
        box.exec();
    worker.join();
}
