/*
 * Starts the runner: the command line is read and checked before a window exists, the places for
 * results are set next, and the test file is opened last, in a window already shown.
 */
#include "applicationSetup.h"
#include "commandLine.h"
#include "frmMainViewerUnit.h"
#include "prompts.h"
#include "resultServer.h"

#include <QApplication>

int main(int argc, char** argv) {
    needNoDisplayForTextOnly(argc, argv);
    QApplication app(argc, argv);
    setUpApplication(app, QStringLiteral("Orvik"));
    const CommandLine commandLine = readCommandLine(
        QCoreApplication::arguments(), QStringLiteral("Прохождение тестов с выбором ответов."),
        true, isValidServiceName);
    if (commandLine.exitStatus)
        return reportCommandLine(commandLine);
    WidgetPrompts prompts;
    // Declared after the prompts it is given, so it is destroyed before them.
    TfrmMainViewer frmMainViewer(prompts);
    if (commandLine.resultsFolder)
        frmMainViewer.collectResultsIn(*commandLine.resultsFolder);
    if (commandLine.resultsService)
        frmMainViewer.sendResultsTo(*commandLine.resultsService);
    frmMainViewer.show();
    if (commandLine.file)
        frmMainViewer.openFile(*commandLine.file);
    return QApplication::exec();
}
