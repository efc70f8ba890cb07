// orvik-results [--test FILE] [--csv OUT] [--questions-csv OUT] [--xlsx OUT] FOLDER...
// orvik-results --service NAME [--test FILE] [--csv OUT] [--questions-csv OUT] [--xlsx OUT]

#include "resultServer.h"
#include "resultsReport.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <getopt.h>

namespace {

// Nothing derives this text from the code: a change to kOptions, to the checks in main() or to the
// exit codes has to be repeated here by hand.
constexpr const char* kUsage =
    "Использование: orvik-results [--test ФАЙЛ] [--csv ФАЙЛ] [--questions-csv ФАЙЛ]\n"
    "                     [--xlsx ФАЙЛ] ПАПКА...\n"
    "       orvik-results --service СЛУЖБА [--test ФАЙЛ] [--csv ФАЙЛ] ...\n"
    "Собирает результаты попыток из папок результатов (файлы *.json) или с сервера\n"
    "результатов и выводит сводку: по строке на попытку, статистику вопросов и показатели\n"
    "теста.\n"
    "\n"
    "  --service СЛУЖБА      читать с сервера результатов PostgreSQL: служба libpq из\n"
    "                        pg_service.conf (пароль — в файле pgpass), вместо папок\n"
    "  --test ФАЙЛ           учитывать только попытки этой версии теста (по его файлу .orvik)\n"
    "                        и взять из него тексты вопросов\n"
    "  --csv ФАЙЛ            записать таблицу попыток в CSV\n"
    "  --questions-csv ФАЙЛ  записать таблицу вопросов в CSV\n"
    "  --xlsx ФАЙЛ           записать обе таблицы в книгу XLSX (листы «Результаты» и «Вопросы»)\n"
    "  --help                показать эту справку\n"
    "  --version             показать версию\n"
    "\n"
    "Записи только читаются: ни одна не меняется и не удаляется. Каждая пропущенная запись\n"
    "называется в стандартном потоке ошибок. Код возврата: 0 — готово; 1 — не найдено ни\n"
    "одной записи, которую можно учесть, или таблицу не удалось записать; 2 — ошибка\n"
    "в командной строке.\n";

// Writes to the error stream, so standard output stays free for the summary. main() returns the
// result at once, before reportResults() has been called.
int usageError(const QString& problem) {
    std::fprintf(stderr, "orvik-results: %s\n", problem.toUtf8().constData());
    std::fprintf(stderr, "Справка: orvik-results --help\n");
    return kResultsUsageError;
}

} // namespace

// Checks the whole command line before reportResults() reads or writes anything: first the
// options, then where the records come from, then the output names. The options --help and
// --version end the run as soon as they are met, so what follows them is not checked.
int main(int argc, char** argv) {
#ifdef SIGXFSZ
    // Beyond the file-size limit a write is to fail and be reported, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // Qt's conversions of file names follow the system's locale, which the application sets.
    const QCoreApplication application(argc, argv);
    // These letters only tell the long options apart in the switch. They are not short options,
    // because getopt_long is given an empty list of those.
    enum : int {
        kTest = 't',
        kCsv = 'c',
        kQuestionsCsv = 'q',
        kXlsx = 'x',
        kHelp = 'h',
        kVersion = 'v',
        kService = 's'
    };
    static const option kOptions[] = {
        {"test", required_argument, nullptr, kTest},
        {"csv", required_argument, nullptr, kCsv},
        {"questions-csv", required_argument, nullptr, kQuestionsCsv},
        {"xlsx", required_argument, nullptr, kXlsx},
        {"service", required_argument, nullptr, kService},
        {"help", no_argument, nullptr, kHelp},
        {"version", no_argument, nullptr, kVersion},
        {nullptr, 0, nullptr, 0},
    };
    ResultsRequest request;
    // Silences getopt_long's own messages; the default branch below reports the problem in Russian
    // instead.
    opterr = 0;
    int option = 0;
    // An option given twice keeps its last value, as each case overwrites the field.
    while ((option = getopt_long(argc, argv, "", kOptions, nullptr)) != -1) {
        // optarg is null for an option that takes no argument.
        const QString argument = optarg ? QString::fromLocal8Bit(optarg) : QString();
        switch (option) {
        case kTest:
            request.testFile = argument;
            break;
        case kCsv:
            request.csv = argument;
            break;
        case kQuestionsCsv:
            request.questionsCsv = argument;
            break;
        case kXlsx:
            request.xlsx = argument;
            break;
        case kService:
            // Checked here, so that a refused name ends as a command-line error and is not passed
            // on to the server's reader.
            if (!isValidServiceName(argument)) {
                return usageError(QStringLiteral("недопустимое имя службы «%1»").arg(argument));
            }
            request.service = argument;
            break;
        case kHelp:
            std::fputs(kUsage, stdout);
            return kResultsDone;
        case kVersion:
            std::printf("orvik-results %s\n", ORVIK_VERSION);
            return kResultsDone;
        default:
            // After a long option optind already points past it: with --csv last on the line and
            // no file name following, optind - 1 is --csv.
            return usageError(QStringLiteral("неизвестный или неполный параметр «%1»")
                                  .arg(QString::fromLocal8Bit(argv[optind - 1])));
        }
    }
    // What is left from optind on are the folders. This check and the next leave exactly one
    // source of records: at least one folder, or a service.
    if (optind == argc && request.service.isEmpty()) {
        return usageError(QStringLiteral("нужна хотя бы одна папка результатов"));
    }
    if (optind < argc && !request.service.isEmpty()) {
        return usageError(QStringLiteral("либо папки результатов, либо --service, не то и другое"));
    }
    // Keeps the order of the command line. With --service the loop does nothing, since optind
    // equals argc by then.
    for (int i = optind; i < argc; ++i) {
        request.folders.append(QString::fromLocal8Bit(argv[i]));
    }
    // Compares each pair of the three names once. Names not given are empty and are skipped, or
    // two missing outputs would count as the same file.
    const QStringList outputs{request.csv, request.questionsCsv, request.xlsx};
    for (qsizetype i = 0; i < outputs.size(); ++i) {
        for (qsizetype j = i + 1; j < outputs.size(); ++j) {
            if (!outputs[i].isEmpty() && outputs[i] == outputs[j]) {
                return usageError(QStringLiteral("две таблицы в один файл «%1»").arg(outputs[i]));
            }
        }
    }
    return reportResults(request, stdout, stderr);
}
