#pragma once

#include "exchangeResult.h"

#include <string_view>

// One reader per format: the bytes of a file as a new test, following the import rules of
// importedTest.h. importTest (exchange.h) refuses files beyond kMaxImportSize before they get here.

ImportResult readGift(std::string_view bytes);
ImportResult readAiken(std::string_view bytes);
ImportResult readMoodleXml(std::string_view bytes);
// A QTI 2.1 or 3.0 item (XML), or a QTI content package (ZIP).
ImportResult readQti(std::string_view bytes);
