#include "applicationSetup.h"
#include "frmMainConstructorUnit.h"
#include "prompts.h"
#include "runnerQuitWhenShown.h"

#include <QApplication>

// OrvikConstructor's start-up as its main() does it, ending once the window is shown.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    setUpApplication(app, TfrmMainConstructor::AppCaption);
    WidgetPrompts prompts;
    TfrmMainConstructor frmMainConstructor(prompts);
    frmMainConstructor.show();
    const QuitWhenShown quit(frmMainConstructor);
    return QApplication::exec();
}
