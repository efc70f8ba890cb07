#include "applicationSetup.h"
#include "frmMainConstructorUnit.h"
#include "prompts.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    setUpApplication(app, TfrmMainConstructor::AppCaption);
    WidgetPrompts prompts;
    TfrmMainConstructor frmMainConstructor(prompts);
    frmMainConstructor.show();
    return QApplication::exec();
}
