#include "applicationSetup.h"
#include "runnerQuitWhenShown.h"

#include <QApplication>
#include <QMainWindow>

// The floor for the programs' start-up: the same application set-up and an empty main window,
// ending once the window is shown.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    setUpApplication(app, QStringLiteral("Orvik"));
    QMainWindow window;
    window.resize(550, 350);
    window.show();
    const QuitWhenShown quit(window);
    return QApplication::exec();
}
