#include "frmMainConstructorUnit.h"
#include "openFilePrompts.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>
#include <cstdio>
#include <iostream>

namespace {

// Answers the open dialog with the file and prints every message the window shows.
double millisecondsOf(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

} // namespace

// Opens one test file in the editor's window, as "Открыть" does, and shows its first page and
// the next one, each painted: editor_open_file <file>. Prints the time of each step; the peak
// memory is the caller's to measure (/usr/bin/time -v).
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: editor_open_file <file>\n";
        return 2;
    }
    OpenFilePrompts prompts(QString::fromLocal8Bit(argv[1]), Prompts::Answer::No, true);
    TfrmMainConstructor window(prompts);
    window.show();
    while (!window.windowHandle()->isExposed())
        QCoreApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    window.findChild<QAction*>(QStringLiteral("mnuFileOpen"))->trigger();
    window.repaint();
    std::printf("open and first page: %.1f ms, %d questions\n", millisecondsOf(timer),
                window.test().UnitCount);

    auto* next = window.findChild<QAbstractButton*>(QStringLiteral("btnQNext"));
    if (next->isEnabled()) {
        timer.restart();
        next->click();
        window.repaint();
        std::printf("next page: %.1f ms\n", millisecondsOf(timer));
    }
    return 0;
}
