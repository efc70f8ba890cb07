#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Conversion between UTF-8 (text in memory) and Windows-1251 (text in the test file).
// Every Windows-1251 byte decodes; the one unassigned byte 0x98 maps to U+0098 and back.

std::string cp1251ToUtf8(std::string_view bytes);

// Nothing when a character has no Windows-1251 byte (or the UTF-8 is malformed).
std::optional<std::string> utf8ToCp1251(std::string_view utf8);

// Appends the Windows-1251 form of utf8 to bytes; false, with bytes as they were, when a character
// has no byte (or the UTF-8 is malformed). Lets a caller reuse one buffer for many texts.
bool appendAsCp1251(std::string_view utf8, std::string& bytes);

// The first character (UTF-8) of the text that Windows-1251 cannot hold, if any; for malformed
// UTF-8 it is U+FFFD, so that the result can always be shown.
std::optional<std::string> firstUnencodableCharacter(std::string_view utf8);

// Windows-1251 bytes the text takes; a character with no byte (or a malformed byte) counts as one.
std::size_t cp1251Length(std::string_view utf8);
