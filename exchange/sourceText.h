#pragma once

#include "exchangeResult.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text of an imported GIFT or Aiken file, and the line structure both readers walk.

// Every imported file, like a test file, is refused beyond this size.
inline constexpr std::size_t kMaxImportSize = 16 * 1024 * 1024;
inline constexpr const char* kTooLargeImportMessage =
    "Файл слишком велик для импорта (больше 16 МБ).";

bool isValidUtf8(std::string_view bytes);

// The file's text as UTF-8: a BOM is skipped; bytes that are not UTF-8 are read as Windows-1251,
// with a notice.
std::string decodeTextFile(std::string_view bytes, std::vector<ExchangeMessage>& messages);

struct SourceLine {
    std::string_view text;  // without its line break
    std::size_t number = 0; // 1-based
};

// Lines split at CR LF, LF or CR.
std::vector<SourceLine> splitLines(std::string_view text);

std::string_view trimmed(std::string_view text);
bool isBlank(std::string_view text);

// Every line break (CR LF, LF, CR) as CR LF, as the editor's memo writes them.
std::string withCrLf(std::string_view text);

std::string linePlace(std::size_t number);

// An Aiken variant line: a capital Latin letter, "." or ")", then its text, with or without a
// space before it ("A. text", "B)text").
bool isAikenVariantLine(std::string_view line);
