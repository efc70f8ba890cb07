#pragma once

#include "exchangeResult.h"

// One writer per format, each following the export rules of exportedQuestions.h. The bytes are
// UTF-8 text, or for QTI a content package (ZIP).

ExportResult writeGift(const clsTestCase& test);
ExportResult writeMoodleXml(const clsTestCase& test);
// Only questions with exactly one right variant.
ExportResult writeAiken(const clsTestCase& test);
ExportResult writeQtiPackage(const clsTestCase& test);
