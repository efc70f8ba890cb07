/*
 * Turns the raw bytes of a text file into UTF-8 and breaks text into numbered lines.
 * decodeTextFile lets isValidUtf8 choose between keeping the bytes and converting them from
 * Windows-1251, and returns a string of its own. splitLines and trimmed return views into the text
 * they are given, so that text must outlive the result.
 */
#include "sourceText.h"

#include "cp1251.h"

namespace {

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

} // namespace

// Strict check, true for empty input. The bytes E2 82 AC give 0x2, then 0x82, then 0x20AC, which
// passes.
bool isValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // C0 and C1 could only start overlong forms of ASCII, so they are refused here and the
        // overlong test below needs only lengths 3 and 4.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        // Compared by subtraction, as i never exceeds the size; a sequence cut off by the end is
        // invalid.
        if (bytes.size() - i < length) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(bytes[i + k]);
            if (!isContinuation(c)) {
                return false;
            }
            code = (code << 6) | (c & 0x3F);
        }
        const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        // Surrogates are refused too, and so are codes past the Unicode range, which a lead of F4
        // can still reach.
        if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
            return false;
        }
        i += length;
    }
    return true;
}

std::string decodeTextFile(std::string_view bytes, std::vector<ExchangeMessage>& messages) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    // Removed before the check, since a BOM is itself valid UTF-8 and would stay at the head of
    // the first line.
    if (bytes.starts_with(kBom)) {
        bytes.remove_prefix(kBom.size());
    }
    if (isValidUtf8(bytes)) {
        return std::string(bytes);
    }
    messages.push_back({ExchangeMessageKind::Notice,
                        {},
                        "файл записан не в кодировке UTF-8; он прочитан как текст в кодировке "
                        "Windows-1251"});
    return cp1251ToUtf8(bytes);
}

// Blank lines are kept, so numbers match the file. "a\r\nb\n" gives "a" as 1 and "b" as 2, with no
// empty third line; empty text gives none.
std::vector<SourceLine> splitLines(std::string_view text) {
    std::vector<SourceLine> lines;
    std::size_t start = 0;
    std::size_t number = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') {
            continue;
        }
        lines.push_back({text.substr(start, i - start), number++});
        // Steps over the LF of a CR LF pair, which would otherwise count as a second, blank line.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
        }
        start = i + 1;
    }
    if (start < text.size()) {
        lines.push_back({text.substr(start), number});
    }
    return lines;
}

// Strips only these four ASCII characters; a no-break space stays.
std::string_view trimmed(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool isBlank(std::string_view text) {
    return trimmed(text).empty();
}

std::string withCrLf(std::string_view text) {
    std::string out;
    // Only a lower bound: each lone CR or LF adds one byte.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += "\r\n";
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string linePlace(std::size_t number) {
    return "строка " + std::to_string(number);
}

// The line isn't trimmed first, so a leading space rules it out, and so does a bare "A." with
// nothing after it.
bool isAikenVariantLine(std::string_view line) {
    return line.size() >= 3 && line[0] >= 'A' && line[0] <= 'Z' &&
           (line[1] == '.' || line[1] == ')');
}
