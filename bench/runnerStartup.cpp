#include "applicationSetup.h"
#include "frmMainViewerUnit.h"
#include "prompts.h"
#include "runnerQuitWhenShown.h"

#include <QApplication>

// OrvikViewer's start-up as its main() does it, ending once the window is shown.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    setUpApplication(app, QStringLiteral("Orvik"));
    WidgetPrompts prompts;
    TfrmMainViewer frmMainViewer(prompts);
    frmMainViewer.show();
    const QuitWhenShown quit(frmMainViewer);
    return QApplication::exec();
}
