#pragma once

#include "exchangeFormat.h"

#include <string>
#include <string_view>

// What the fuzz targets and the corpus replay check of an import of any bytes: either a refusal
// with a reason, or a test whose every text the test file can hold, with a message for each
// question left out. Empty when all is well, else what is wrong.
std::string exchangeImportProblem(ExchangeFormat format, std::string_view bytes);
