/*
 * Picks the reader or writer for a format and turns running out of memory into an ordinary failure
 * message. An import is checked against the size cap before its reader runs; an export goes
 * straight to its writer. The in-memory exportTest runs the streaming one over a StringOutput and
 * takes the bytes from there.
 */
#include "exchange.h"

#include "exportedQuestions.h"
#include "readers.h"
#include "sourceText.h"
#include "testFile.h"
#include "writers.h"

#include <new>

namespace {

ImportResult read(ExchangeFormat format, std::string_view bytes, const ExchangeProgress& progress) {
    switch (format) {
    case ExchangeFormat::Gift:
        return readGift(bytes, progress);
    case ExchangeFormat::MoodleXml:
        return readMoodleXml(bytes, progress);
    case ExchangeFormat::Aiken:
        return readAiken(bytes, progress);
    case ExchangeFormat::Qti:
        return readQti(bytes, progress);
    case ExchangeFormat::Orvik:
        break;
    }
    // Orvik breaks out of the switch to reach this line; with no default label, a value outside
    // the enum is refused here too.
    return refusedImport("Файл теста Orvik не импортируют, а открывают.");
}

ExportResult write(ExchangeFormat format, const clsTestCase& test, ExportOutput& out,
                   const ExchangeProgress& progress) {
    switch (format) {
    case ExchangeFormat::Gift:
        return writeGift(test, out, progress);
    case ExchangeFormat::MoodleXml:
        return writeMoodleXml(test, out, progress);
    case ExchangeFormat::Aiken:
        return writeAiken(test, out, progress);
    case ExchangeFormat::Qti:
        return writeQtiPackage(test, out, progress);
    case ExchangeFormat::Orvik:
        break;
    }
    return refusedExport("Файл теста Orvik не экспортируют, а сохраняют.");
}

} // namespace

ImportResult importTest(ExchangeFormat format, std::string_view bytes,
                        const ExchangeProgress& progress) {
    // A file of exactly kMaxImportSize bytes is still read.
    if (bytes.size() > kMaxImportSize) {
        return refusedImport(kTooLargeImportMessage);
    }
    // A file within the size cap can hold more questions than memory takes: a message, not a
    // death, and the partial test is gone with the stack.
    try {
        return read(format, bytes, progress);
    } catch (const std::bad_alloc&) {
        return refusedImport(kOutOfMemoryMessage);
    }
}

ExportResult exportTest(ExchangeFormat format, const clsTestCase& test, ExportOutput& out,
                        const ExchangeProgress& progress) {
    try {
        // An exception midway leaves in out whatever was already written, and the messages
        // gathered so far are lost with the writer's result.
        return write(format, test, out, progress);
    } catch (const std::bad_alloc&) {
        return refusedExport(kOutOfMemoryExportMessage);
    }
}

ExportResult exportTest(ExchangeFormat format, const clsTestCase& test) {
    StringOutput out;
    ExportResult result = exportTest(format, test, out);
    // After a failure bytes stays empty, so a partly written file does not reach the caller.
    if (result.failure.empty()) {
        result.bytes = std::move(out.bytes);
    }
    return result;
}
