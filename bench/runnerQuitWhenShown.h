#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>

// Ends the application once the window has been exposed and painted for the first time: the
// start-up programs of the benchmarks measure the way to a shown window and out again.
class QuitWhenShown : public QObject {
public:
    explicit QuitWhenShown(QWidget& window) : QObject(&window) {
        window.windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && !quitting) {
            quitting = true;
            // The window paints itself on this very event; quit on the next turn of the loop.
            QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool quitting = false;
};
