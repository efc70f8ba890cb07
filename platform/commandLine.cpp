/*
 * Turns a program's arguments into a CommandLine. A good command line fills the file, folder and
 * service that were given and leaves exitStatus empty; a wrong one fills only exitStatus and
 * message, which reportCommandLine then prints. needNoDisplayForTextOnly works earlier, on the raw
 * argv, because Qt picks its platform while the application object is being made.
 */
#include "commandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QtGlobal>
#include <cstdio>
#include <string_view>

namespace {

constexpr int wrongCommandLine = 2;

// The first line of the help text: "Usage: program [options] [file]".
QString usageLine(const QCommandLineParser& parser) {
    return parser.helpText().section(QLatin1Char('\n'), 0, 0);
}

// Leaves the file and folder empty even if they were read before the error, so nothing from a
// wrong line is used.
CommandLine wrong(const QString& error, const QCommandLineParser& parser) {
    CommandLine ending;
    ending.exitStatus = wrongCommandLine;
    ending.message = error + QLatin1Char('\n') + usageLine(parser) + QLatin1Char('\n');
    return ending;
}

} // namespace

CommandLine readCommandLine(const QStringList& arguments, const QString& description,
                            bool takesResultsFolder, ServiceNameCheck isValidService) {
    QCommandLineParser parser;
    parser.setApplicationDescription(description);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("файл"),
                                 QStringLiteral("Файл теста (*.orvik), открываемый при запуске."),
                                 QStringLiteral("[файл]"));
    const QCommandLineOption results(
        QStringLiteral("results"),
        QStringLiteral("Папка, в которую записываются результаты (вместо папки рядом с тестом)."),
        QStringLiteral("папка"));
    // An option that is not added stays unknown to the parser, so giving it ends in the usage
    // error.
    if (takesResultsFolder)
        parser.addOption(results);
    const QCommandLineOption service(
        QStringLiteral("results-service"),
        QStringLiteral("Служба сервера результатов (раздел pg_service.conf), на который "
                       "отправляются результаты."),
        QStringLiteral("служба"));
    if (isValidService != nullptr)
        parser.addOption(service);

    // parse only reports an error, where process would print it and exit by itself. It comes
    // before the help check, so --help beside an unknown option still gives the error.
    if (!parser.parse(arguments))
        return wrong(parser.errorText(), parser);
    // Qt's own handling, as in every Qt program: it prints the text (--help-all with Qt's own
    // options) and ends the program.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all")) || parser.isSet(version))
        parser.process(arguments);

    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return wrong(QStringLiteral("Можно открыть только один файл."), parser);
    CommandLine run;
    // The flag is tested first because isSet warns about an option that was never added.
    if (takesResultsFolder && parser.isSet(results)) {
        const QFileInfo folder(parser.value(results));
        if (!folder.isDir())
            return wrong(QStringLiteral("Папка результатов не найдена: %1").arg(folder.filePath()),
                         parser);
        run.resultsFolder = folder.absoluteFilePath();
    }
    if (isValidService != nullptr && parser.isSet(service)) {
        const QString name = parser.value(service);
        if (!isValidService(name))
            return wrong(
                QStringLiteral("Недопустимое имя службы сервера результатов: «%1».").arg(name),
                parser);
        run.resultsService = name;
    }
    // Made absolute against the current folder but not checked for existence here.
    if (!files.isEmpty())
        run.file = QFileInfo(files.constFirst()).absoluteFilePath();
    return run;
}

void needNoDisplayForTextOnly(int argc, const char* const* argv) {
    static constexpr std::string_view textOnly[] = {"-h", "--help", "-help",    "--help-all",
                                                    "-?", "-v",     "--version"};
    bool asksForText = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // What follows "--" is positional: in "program -- --help" the last word names a file.
        if (argument == "--")
            break;
        // A platform named in the arguments is a choice already made, so the environment stays as
        // it is.
        if (argument == "-platform" || argument == "--platform")
            return;
        for (const std::string_view option : textOnly)
            asksForText = asksForText || argument == option;
    }
    // A variable that is set but empty counts as no choice.
    if (asksForText && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

int reportCommandLine(const CommandLine& commandLine) {
    const QByteArray text = commandLine.message.toLocal8Bit();
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stderr);
    std::fflush(stderr);
    // Without an exit status the result is 0.
    return commandLine.exitStatus.value_or(0);
}
