#pragma once

#include "exchangeFormat.h"

#include <optional>
#include <string>

// One run of orvik-convert: what the command line asked for.
struct ConversionRequest {
    std::optional<ExchangeFormat> from;
    std::optional<ExchangeFormat> to;
    std::string input;
    std::string output;
};

// The exit statuses of orvik-convert.
inline constexpr int kConverted = 0;
inline constexpr int kNotConverted = 1;
inline constexpr int kUsageError = 2;

// Converts, reporting every skipped question, warning and notice on standard error; the output
// is written only when something could be converted.
int convert(const ConversionRequest& request);
