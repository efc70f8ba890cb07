/*
 * Turns a ConversionRequest into an exit status. The steps run in a fixed order: settle the output
 * format, refuse an output that is the input, read the input into memory, settle its format, parse
 * it into a clsTestCase, then write that out. Every pair of formats passes through clsTestCase, so
 * an importer and an exporter need not know each other. A step that fails reports the reason
 * itself and ends the run, and only the last step touches the output path.
 */
#include "conversion.h"

#include "exchange.h"
#include "mainUnit.h"
#include "messageReport.h"
#include "sourceText.h"
#include "systemErrorText.h"
#include "testFile.h"
#include "testFileStorage.h"
#include "wholeFile.h"

#include <cstdio>
#include <filesystem>

namespace {

void report(const std::string& line) {
    std::fprintf(stderr, "orvik-convert: %s\n", line.c_str());
}

void reportMessages(const std::string& file, const std::vector<ExchangeMessage>& messages,
                    const UnkeptMessages& unkept) {
    for (const std::string& line : reportLines(messages, unkept)) {
        report(file + ": " + line);
    }
}

// An empty result means the reason has already been reported, so convert() only has to pass on
// kNotConverted.
std::optional<clsTestCase> readTestFile(const std::string& path, std::string_view bytes) {
    clsTestCase test;
    test.Clear();
    switch (parseTestFile(bytes, test)) {
    case ParseOutcome::Loaded:
        return test;
    case ParseOutcome::NotATestFile:
        report(path + ": файл не является файлом теста Orvik, либо его версия отличается от "
                      "текущей (01).");
        break;
    case ParseOutcome::Damaged:
        report(path + ": " + kDamagedTestFileMessage);
        break;
    }
    return std::nullopt;
}

// Shared by both ways of writing, writeTestFile() and the exporters, so a disk error reads the
// same whatever the output format.
void reportWriteFailure(const std::string& path, const SystemError& error) {
    report(path + ": файл не удалось записать: " + describeSystemError(error) +
           " Прежний файл, если он был, остался как был.");
}

// Whether the test file was written; reports why not.
bool writeTestFile(const std::string& path, clsTestCase& test) {
    test.FileName = path;
    TestFileResult result;
    if (test.SaveToFile(&result)) {
        return true;
    }
    // The order matters: the last branch blames the text only because size and system errors have
    // been ruled out before it.
    if (result.outcome == TestFileResult::Outcome::TooLargeToSave) {
        report(path + ": тест не записан: " + tooLargeToSaveText(result.fileSize));
    } else if (result.systemError) {
        reportWriteFailure(path, *result.systemError);
    } else {
        report(path + ": тест не записан: в нём есть текст, который файл теста не вмещает "
                      "(символ без байта в Windows-1251 или больше 255 байт).");
    }
    return false;
}

// A conversion onto its own input would replace the only copy of what it reads.
bool sameFile(const std::string& input, const std::string& output) {
    // Compares the files themselves rather than their names, so a link or another spelling of the
    // path is caught too. With the error_code form a missing file yields false instead of an
    // exception; that is the ordinary case, since the output usually does not exist yet.
    std::error_code error;
    return std::filesystem::equivalent(input, output, error);
}

} // namespace

int convert(const ConversionRequest& request) {
    // Settled before the input is read, and from the name alone, as the output has no contents to
    // look at.
    std::optional<ExchangeFormat> to = request.to;
    if (!to) {
        const FormatGuess guess = guessOutputFormat(request.output);
        if (!guess.format) {
            report(request.output + ": " + guess.uncertainty + "; " + guess.commandLineHint);
            return kUsageError;
        }
        to = guess.format;
    }

    if (sameFile(request.input, request.output)) {
        report(request.output + ": это тот же файл, что и входной; укажите другой файл для "
                                "результата.");
        return kUsageError;
    }

    std::string bytes;
    // The input's format may still be unknown here, so the larger of the two limits applies; the
    // smaller one could turn away a file that its own format allows.
    const std::size_t limit = std::max(kMaxImportSize, kMaxTestFileSize);
    std::optional<SystemError> readError;
    switch (readInputFile(systemFileSystem(), request.input, limit, bytes, readError)) {
    case InputRead::Read:
        break;
    case InputRead::CannotRead:
        // The read can fail without a system error, for example on something that is not a regular
        // file; the general text covers that case.
        report(request.input + ": файл не удалось прочитать: " +
               (readError ? describeSystemError(*readError)
                          : std::string("его нет, он недоступен или не является обычным файлом.")));
        return kNotConverted;
    case InputRead::TooLarge:
        report(request.input + ": файл слишком велик (больше 16 МБ).");
        return kNotConverted;
    }

    // This has to follow the read, because the guess looks at the bytes as well as the name: .xml
    // and .txt each fit more than one format.
    std::optional<ExchangeFormat> from = request.from;
    if (!from) {
        const FormatGuess guess = guessInputFormat(request.input, bytes);
        if (!guess.format) {
            report(request.input + ": " + guess.uncertainty + "; " + guess.commandLineHint);
            return kUsageError;
        }
        from = guess.format;
    }

    std::optional<clsTestCase> test;
    if (*from == ExchangeFormat::Orvik) {
        test = readTestFile(request.input, bytes);
    } else {
        ImportResult imported = importTest(*from, bytes);
        // Reported before the result is checked, so that the skipped questions are listed even
        // when nothing could be imported.
        reportMessages(request.input, imported.messages, imported.unkeptMessages);
        if (!imported.test) {
            report(request.input + ": " + imported.failure);
        }
        test = std::move(imported.test);
    }
    if (!test) {
        return kNotConverted;
    }

    if (*to == ExchangeFormat::Orvik) {
        return writeTestFile(request.output, *test) ? kConverted : kNotConverted;
    }
    // Messages come out first here as well, then the two failures are told apart: writeError is
    // the disk's, failure is the exporter's own. With neither set, the file has been written.
    const ExportResult exported = exportTestToFile(*to, *test, systemFileSystem(), request.output);
    reportMessages(request.input, exported.messages, exported.unkeptMessages);
    if (exported.writeError) {
        reportWriteFailure(request.output, *exported.writeError);
        return kNotConverted;
    }
    if (!exported.failure.empty()) {
        report(request.output + ": " + exported.failure + " Файл не записан.");
        return kNotConverted;
    }
    return kConverted;
}
