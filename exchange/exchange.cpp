#include "exchange.h"

#include "readers.h"
#include "sourceText.h"
#include "writers.h"

ImportResult importTest(ExchangeFormat format, std::string_view bytes) {
    if (bytes.size() > kMaxImportSize) {
        return refusedImport(kTooLargeImportMessage);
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
    return refusedImport("Файл теста Orvik не импортируют, а открывают.");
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
    return refusedExport("Файл теста Orvik не экспортируют, а сохраняют.");
}
