#include "exchange.h"

#include "readers.h"
#include "sourceText.h"
#include "writers.h"

ImportResult importTest(ExchangeFormat format, std::string_view bytes,
                        const ExchangeProgress& progress) {
    if (bytes.size() > kMaxImportSize) {
        ImportResult refused;
        refused.failure = kTooLargeImportMessage;
        return refused;
    }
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
    ImportResult refused;
    refused.failure = "Файл теста Orvik не импортируют, а открывают.";
    return refused;
}

ExportResult exportTest(ExchangeFormat format, const clsTestCase& test, ExportOutput& out,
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
    ExportResult refused;
    refused.failure = "Файл теста Orvik не экспортируют, а сохраняют.";
    return refused;
}

ExportResult exportTest(ExchangeFormat format, const clsTestCase& test) {
    StringOutput out;
    ExportResult result = exportTest(format, test, out);
    if (result.failure.empty()) {
        result.bytes = std::move(out.bytes);
    }
    return result;
}
