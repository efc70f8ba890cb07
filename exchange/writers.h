#pragma once

#include "exchangeProgress.h"
#include "exchangeResult.h"
#include "exportOutput.h"

// One writer per format, each following the export rules of exportedQuestions.h and writing into
// out as it goes, question by question, telling progress the questions done out of the test's.
// The bytes are UTF-8 text, or for QTI a content package (ZIP). When no question can go out,
// nothing at all is written.

ExportResult writeGift(const clsTestCase& test, ExportOutput& out,
                       const ExchangeProgress& progress);
ExportResult writeMoodleXml(const clsTestCase& test, ExportOutput& out,
                            const ExchangeProgress& progress);
// Only questions with exactly one right variant.
ExportResult writeAiken(const clsTestCase& test, ExportOutput& out,
                        const ExchangeProgress& progress);
ExportResult writeQtiPackage(const clsTestCase& test, ExportOutput& out,
                             const ExchangeProgress& progress);
