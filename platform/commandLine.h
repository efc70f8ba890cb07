#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What the command line asks of a program: a test file to open at start-up, or, when it is wrong,
// to end at once with a message and a status.
struct CommandLine {
    std::optional<QString> file;           // absolute
    std::optional<QString> resultsFolder;  // absolute; --results, where the program takes it
    std::optional<QString> resultsService; // --results-service, where the program takes it
    std::optional<int> exitStatus;
    QString message;
};

// Reads the arguments a QApplication leaves after taking Qt's own options (-platform, -style,
// ...): at most one test file, --help, --version. --help and --version print their text and end
// the program here, as Qt's parser does. More than one file or an unknown option gives the error
// and the usage line, with status 2. With takesResultsFolder, also --results FOLDER: an existing
// folder, else the same usage error. With isValidService, also --results-service NAME: a name
// that isValidService accepts, else the same usage error.
using ServiceNameCheck = bool (*)(const QString& service);
CommandLine readCommandLine(const QStringList& arguments, const QString& description,
                            bool takesResultsFolder = false,
                            ServiceNameCheck isValidService = nullptr);

// Before the QApplication: when the arguments ask only for text (--help, --help-all, --version),
// Qt's platform becomes "offscreen" unless one was chosen, so that the text comes also where
// there is no display (a terminal over SSH), rather than Qt ending the program for want of one.
void needNoDisplayForTextOnly(int argc, const char* const* argv);

// Prints the command line's message to standard error; returns its exit status.
int reportCommandLine(const CommandLine& commandLine);
