#pragma once

#include "exchangeFormat.h"
#include "exchangeResult.h"

#include <string_view>

// Import and export of tests in the formats of learning platforms: GIFT, Moodle XML, Aiken and
// QTI. Test files (.orvik) are the model's own business (mainUnit.h); these take any other format.

// The bytes of a file in format as a new test (empty Number, the defaults of a new test where
// the file says nothing), with what could not be brought over.
ImportResult importTest(ExchangeFormat format, std::string_view bytes);

// The test in format; for QTI, a content package.
ExportResult exportTest(ExchangeFormat format, const clsTestCase& test);
