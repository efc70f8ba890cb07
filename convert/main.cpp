// orvik-convert [--from FORMAT] [--to FORMAT] INPUT OUTPUT

#include "conversion.h"

#include <csignal>
#include <cstdio>
#include <getopt.h>

namespace {

// Repeats facts kept elsewhere: the format names, also listed in the unknown-format error below,
// the exit statuses of conversion.h and the limit of 300 reported lines. A change to one of them
// has to be made here too.
constexpr const char* kUsage =
    "Использование: orvik-convert [--from ФОРМАТ] [--to ФОРМАТ] ВХОДНОЙ_ФАЙЛ ВЫХОДНОЙ_ФАЙЛ\n"
    "Переводит тест из одного формата в другой.\n"
    "\n"
    "Форматы: orvik (файл теста Orvik), gift, moodlexml, aiken, qti (пакет QTI 2.1;\n"
    "при чтении также отдельный вопрос QTI 2.1 или 3.0).\n"
    "Без --from и --to формат определяется по расширению (.orvik, .gift, .xml, .txt, .zip),\n"
    "а для .xml и .txt при чтении ещё и по содержимому.\n"
    "\n"
    "  --from ФОРМАТ  формат входного файла\n"
    "  --to ФОРМАТ    формат выходного файла\n"
    "  --help         показать эту справку\n"
    "  --version      показать версию\n"
    "\n"
    "Каждый пропущенный вопрос, предупреждение и замечание выводится отдельной строкой\n"
    "в стандартный поток ошибок: первые 300, об остальных — одна строка с их числом.\n"
    "Код возврата: 0 — файл записан; 1 — ничего не удалось перевести или файл не удалось\n"
    "прочитать или записать (выходной файл тогда не создан или остался как был);\n"
    "2 — ошибка в командной строке.\n";

// Returns the status so that main() can report and leave in one statement. It writes to standard
// error, while the help that was asked for goes to standard output.
int usageError(const std::string& problem) {
    std::fprintf(stderr, "orvik-convert: %s\n", problem.c_str());
    std::fprintf(stderr, "Справка: orvik-convert --help\n");
    return kUsageError;
}

} // namespace

// Fills a ConversionRequest from the command line and makes convert()'s result the exit status. A
// format not named stays empty, which tells convert() to guess it.
int main(int argc, char** argv) {
#ifdef SIGXFSZ
    // Beyond the file-size limit a write is to fail and be reported, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // getopt_long returns these values, so they must differ from '?', its answer to a bad option,
    // and from -1, its end mark.
    enum : int { kFrom = 'f', kTo = 't', kHelp = 'h', kVersion = 'v' };
    static const option kOptions[] = {
        {"from", required_argument, nullptr, kFrom},
        {"to", required_argument, nullptr, kTo},
        {"help", no_argument, nullptr, kHelp},
        {"version", no_argument, nullptr, kVersion},
        {nullptr, 0, nullptr, 0},
    };
    ConversionRequest request;
    // Silences getopt's own messages; the default branch below reports in their place.
    opterr = 0;
    int option = 0;
    while ((option = getopt_long(argc, argv, "", kOptions, nullptr)) != -1) {
        switch (option) {
        // Both options share one check of the name. A repeated option overrides the earlier one:
        // --from gift --from qti reads QTI.
        case kFrom:
        case kTo: {
            const std::optional<ExchangeFormat> format = exchangeFormatByName(optarg);
            if (!format) {
                return usageError(std::string("неизвестный формат «") + optarg +
                                  "»; годятся orvik, gift, moodlexml, aiken, qti");
            }
            (option == kFrom ? request.from : request.to) = format;
            break;
        }
        // Help and version end the run as soon as they are met, so they need no file names; a
        // wrong option standing before them is still reported first.
        case kHelp:
            std::fputs(kUsage, stdout);
            return kConverted;
        case kVersion:
            std::printf("orvik-convert %s\n", ORVIK_VERSION);
            return kConverted;
        // An unknown long option and one lacking its value both arrive here as '?'.
        default:
            return usageError(std::string("неизвестный или неполный параметр «") +
                              argv[optind - 1] + "»");
        }
    }
    // After the loop optind is the index of the first file name. For "orvik-convert --to gift
    // a.orvik b.gift" argc is 5 and optind 3, which leaves the two names required.
    if (argc - optind != 2) {
        return usageError("нужны два имени файла: входной и выходной");
    }
    request.input = argv[optind];
    request.output = argv[optind + 1];
    return convert(request);
}
