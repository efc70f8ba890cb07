#pragma once

#include "exchangeResult.h"

#include <string_view>

// One reader per format: the bytes of a file, at most kMaxImportSize of them (sourceText.h), as a
// new test, following the import rules of importedTest.h.

ImportResult readGift(std::string_view bytes);
ImportResult readAiken(std::string_view bytes);
ImportResult readMoodleXml(std::string_view bytes);
// A QTI 2.1 or 3.0 item (XML), or a QTI content package (ZIP).
ImportResult readQti(std::string_view bytes);
