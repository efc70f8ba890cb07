#pragma once

#include "exchangeProgress.h"
#include "exchangeResult.h"

#include <string_view>

// One reader per format: the bytes of a file as a new test, following the import rules of
// importedTest.h. importTest (exchange.h) refuses files beyond kMaxImportSize before they get here.

// Each tells progress how far it has come (in bytes of the text for GIFT and Aiken, in questions
// for the XML formats) and stops when it says so.

ImportResult readGift(std::string_view bytes, const ExchangeProgress& progress = {});
ImportResult readAiken(std::string_view bytes, const ExchangeProgress& progress = {});
ImportResult readMoodleXml(std::string_view bytes, const ExchangeProgress& progress = {});
// A QTI 2.1 or 3.0 item (XML), or a QTI content package (ZIP).
ImportResult readQti(std::string_view bytes, const ExchangeProgress& progress = {});
