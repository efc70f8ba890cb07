#pragma once

#include "exchangeFormat.h"
#include "exchangeProgress.h"
#include "exchangeResult.h"
#include "exportOutput.h"

#include <string_view>

// Import and export of tests in the formats of learning platforms: GIFT, Moodle XML, Aiken and
// QTI. Test files (.orvik) are the model's own business (mainUnit.h); these take any other format.

// The bytes of a file in format as a new test (empty Number, the defaults of a new test where
// the file says nothing), with what could not be brought over. progress may stop it: then there
// is no test, and cancelled is set.
ImportResult importTest(ExchangeFormat format, std::string_view bytes,
                        const ExchangeProgress& progress = {});

// The test in format, written into out as it is made; for QTI, a content package. When no
// question can go out nothing is written; when the writing fails or progress stops it, out holds
// part of the file, which the caller drops.
ExportResult exportTest(ExchangeFormat format, const clsTestCase& test, ExportOutput& out,
                        const ExchangeProgress& progress = {});

// The same in memory, in the result's bytes.
ExportResult exportTest(ExchangeFormat format, const clsTestCase& test);
