#include "exchange.h"

#include "readers.h"
#include "sourceText.h"
#include "writers.h"

ImportResult importTest(ExchangeFormat format, std::string_view bytes) {
    if (bytes.size() > kMaxImportSize) {
        ImportResult refused;
        refused.failure = kTooLargeImportMessage;
        return refused;
    }
    switch (format) {
    case ExchangeFormat::Gift:
        return readGift(bytes);
    case ExchangeFormat::MoodleXml:
        return readMoodleXml(bytes);
    case ExchangeFormat::Aiken:
        return readAiken(bytes);
    case ExchangeFormat::Qti:
        return readQti(bytes);
    case ExchangeFormat::Orvik:
        break;
    }
    ImportResult refused;
    refused.failure = "Файл теста Orvik не импортируют, а открывают.";
    return refused;
}

ExportResult exportTest(ExchangeFormat format, const clsTestCase& test) {
    switch (format) {
    case ExchangeFormat::Gift:
        return writeGift(test);
    case ExchangeFormat::MoodleXml:
        return writeMoodleXml(test);
    case ExchangeFormat::Aiken:
        return writeAiken(test);
    case ExchangeFormat::Qti:
        return writeQtiPackage(test);
    case ExchangeFormat::Orvik:
        break;
    }
    ExportResult refused;
    refused.failure = "Файл теста Orvik не экспортируют, а сохраняют.";
    return refused;
}
