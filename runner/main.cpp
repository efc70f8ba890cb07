#include "applicationSetup.h"
#include "frmMainViewerUnit.h"
#include "prompts.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    setUpApplication(app, QStringLiteral("Orvik"));
    WidgetPrompts prompts;
    TfrmMainViewer frmMainViewer(prompts);
    frmMainViewer.show();
    return QApplication::exec();
}
