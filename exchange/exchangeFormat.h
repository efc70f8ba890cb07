#pragma once

#include <optional>
#include <string>
#include <string_view>

// The formats a test can be converted from and to.
enum class ExchangeFormat { Orvik, Gift, MoodleXml, Aiken, Qti };

// The command line's names: orvik, gift, moodlexml, aiken, qti.
std::optional<ExchangeFormat> exchangeFormatByName(std::string_view name);
std::string_view exchangeFormatName(ExchangeFormat format);

// A guess from a file's name and, for .xml and .txt, its first bytes. Either a format, or a
// Russian explanation of why no certain guess is possible.
struct FormatGuess {
    std::optional<ExchangeFormat> format;
    // Why the format is not certain, for any reader; then how to name it on orvik-convert's
    // command line.
    std::string uncertainty;
    std::string commandLineHint;
};

FormatGuess guessInputFormat(std::string_view path, std::string_view content);
FormatGuess guessOutputFormat(std::string_view path);
