#include "prompts.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

// The real box: the work runs on another thread while the box is shown, modal, and neither
// Escape nor a close request ends it before the work does.
TEST(WorkingBox, ShowsAModalBoxUntilTheWorkOnItsOwnThreadIsDone) {
    QWidget window;
    window.show();
    std::promise<void> boxSeen;
    std::thread::id workThread;
    QString shownText;
    bool stillShownAfterEscapeAndClose = false;
    // Runs in the box's event loop, while the work waits for it.
    QTimer::singleShot(0, &window, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (box != nullptr) {
            shownText = box->findChild<QLabel*>()->text();
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box, &escape);
            box->close();
            stillShownAfterEscapeAndClose = box->isVisible();
        }
        boxSeen.set_value();
    });
    WidgetPrompts prompts;
    prompts.whileWorking(&window, QStringLiteral("Результат отправляется…"), [&] {
        workThread = std::this_thread::get_id();
        // Bounded, so that work run on the box's own thread fails the test instead of hanging it.
        boxSeen.get_future().wait_for(std::chrono::seconds(10));
    });

    EXPECT_NE(workThread, std::this_thread::get_id());
    EXPECT_EQ(shownText, QStringLiteral("Результат отправляется…"));
    EXPECT_TRUE(stillShownAfterEscapeAndClose);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the box is gone with the work";
}

// Work that is over before the box's loop starts does not leave it waiting.
TEST(WorkingBox, WorkDoneAtOnceReturnsAtOnce) {
    WidgetPrompts prompts;
    int runs = 0;
    prompts.whileWorking(nullptr, QStringLiteral("…"), [&] { ++runs; });
    EXPECT_EQ(runs, 1);
}

} // namespace
