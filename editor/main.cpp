/*
 * Starts the editor with its main window; the command line is read once the application exists,
 * and can end the program with a report before any window is made.
 */
#include "applicationSetup.h"
#include "commandLine.h"
#include "frmMainConstructorUnit.h"
#include "prompts.h"

#include <QApplication>

int main(int argc, char** argv) {
    // Has to precede QApplication, whose constructor already loads the platform's display plugin.
    needNoDisplayForTextOnly(argc, argv);
    QApplication app(argc, argv);
    setUpApplication(app, TfrmMainConstructor::AppCaption);
    const CommandLine commandLine = readCommandLine(
        QCoreApplication::arguments(), QStringLiteral("Составление тестов с выбором ответов."));
    if (commandLine.exitStatus)
        return reportCommandLine(commandLine);
    WidgetPrompts prompts;
    TfrmMainConstructor frmMainConstructor(prompts);
    frmMainConstructor.show();
    if (commandLine.file)
        frmMainConstructor.openFile(*commandLine.file);
    return QApplication::exec();
}
