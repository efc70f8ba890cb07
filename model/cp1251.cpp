#include "cp1251.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

// The characters of the bytes 0x80 to 0xFF. 0x98 has no character of its own in Windows-1251; it
// maps to the control character U+0098 so that every byte of a file decodes and encodes back.
constexpr std::array<char32_t, 128> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // 0xB8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, // 0xC0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, // 0xC8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, // 0xD0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, // 0xD8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, // 0xE0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, // 0xE8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, // 0xF0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, // 0xF8
};

constexpr char32_t kReplacementCharacter = 0xFFFD;

// The UTF-8 form of every byte, worked out once: up to three bytes and how many of them count.
struct Utf8Form {
    char bytes[4] = {};
    std::size_t length = 0;
};

constexpr std::array<Utf8Form, 256> kUtf8Forms = [] {
    std::array<Utf8Form, 256> forms{};
    for (std::size_t code = 0; code < forms.size(); ++code) {
        const char32_t c = code < 0x80 ? static_cast<char32_t>(code) : kUpperHalf[code - 0x80];
        Utf8Form& form = forms[code];
        if (c < 0x80) {
            form.bytes[0] = static_cast<char>(c);
            form.length = 1;
        } else if (c < 0x800) {
            form.bytes[0] = static_cast<char>(0xC0 | (c >> 6));
            form.bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
            form.length = 2;
        } else {
            form.bytes[0] = static_cast<char>(0xE0 | (c >> 12));
            form.bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            form.bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
            form.length = 3;
        }
    }
    return forms;
}();

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// One character of a UTF-8 text. A malformed sequence (stray or missing continuation byte,
// overlong form, surrogate, beyond U+10FFFF) is reported as invalid, one byte long.
struct Utf8Character {
    char32_t codePoint = 0;
    std::size_t length = 1;
    bool valid = false;
};

Utf8Character decodeAt(std::string_view text, std::size_t position) {
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byteAt(position);
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    std::size_t length = 0;
    char32_t codePoint = 0;
    char32_t smallest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        smallest = 0x10000;
    } else {
        return {};
    }
    if (text.size() - position < length) {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byteAt(position + i);
        if ((next & 0xC0) != 0x80) {
            return {};
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (codePoint < smallest || surrogate || codePoint > 0x10FFFF) {
        return {};
    }
    return {codePoint, length, true};
}

std::optional<char> byteFor(char32_t codePoint) {
    if (codePoint < 0x80) {
        return static_cast<char>(codePoint);
    }
    // The Russian alphabet without Ё is one run, the bulk of any test's text.
    if (codePoint >= 0x0410 && codePoint <= 0x044F) {
        return static_cast<char>(codePoint - 0x0410 + 0xC0);
    }
    for (std::size_t i = 0; i < 64; ++i) {
        if (kUpperHalf[i] == codePoint) {
            return static_cast<char>(0x80 + i);
        }
    }
    return std::nullopt;
}

} // namespace

std::string cp1251ToUtf8(std::string_view bytes) {
    std::size_t length = 0;
    for (const char byte : bytes) {
        length += kUtf8Forms[static_cast<unsigned char>(byte)].length;
    }
    // Every byte's whole form is copied and the next one starts where its counted part ends,
    // so the buffer has room for the last form's unused bytes; no branch on the kind of byte.
    std::string utf8(length + sizeof(Utf8Form::bytes), '\0');
    char* out = utf8.data();
    for (const char byte : bytes) {
        const Utf8Form& form = kUtf8Forms[static_cast<unsigned char>(byte)];
        std::memcpy(out, form.bytes, sizeof form.bytes);
        out += form.length;
    }
    utf8.resize(length);
    return utf8;
}

bool appendAsCp1251(std::string_view utf8, std::string& bytes) {
    const std::size_t start = bytes.size();
    // A Windows-1251 text never has more bytes than its UTF-8 form.
    bytes.resize(start + utf8.size());
    char* out = bytes.data() + start;
    for (std::size_t position = 0; position < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[position]);
        if (lead < 0x80) {
            *out++ = static_cast<char>(lead);
            ++position;
            continue;
        }
        // А to я, two bytes each, make up most of a Russian text.
        if ((lead == 0xD0 || lead == 0xD1) && position + 1 < utf8.size()) {
            const auto next = static_cast<unsigned char>(utf8[position + 1]);
            const char32_t codePoint = ((lead & 0x1Fu) << 6) | (next & 0x3Fu);
            if ((next & 0xC0) == 0x80 && codePoint >= 0x0410 && codePoint <= 0x044F) {
                *out++ = static_cast<char>(codePoint - 0x0410 + 0xC0);
                position += 2;
                continue;
            }
        }
        const Utf8Character character = decodeAt(utf8, position);
        const std::optional<char> byte =
            character.valid ? byteFor(character.codePoint) : std::nullopt;
        if (!byte) {
            bytes.resize(start);
            return false;
        }
        *out++ = *byte;
        position += character.length;
    }
    bytes.resize(static_cast<std::size_t>(out - bytes.data()));
    return true;
}

std::optional<std::string> utf8ToCp1251(std::string_view utf8) {
    std::string bytes;
    if (!appendAsCp1251(utf8, bytes)) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> firstUnencodableCharacter(std::string_view utf8) {
    for (std::size_t position = 0; position < utf8.size();) {
        const Utf8Character character = decodeAt(utf8, position);
        if (!character.valid) {
            std::string replacement;
            appendUtf8(replacement, kReplacementCharacter);
            return replacement;
        }
        if (!byteFor(character.codePoint)) {
            return std::string(utf8.substr(position, character.length));
        }
        position += character.length;
    }
    return std::nullopt;
}

std::size_t cp1251Length(std::string_view utf8) {
    std::size_t length = 0;
    for (std::size_t position = 0; position < utf8.size(); ++length) {
        position += decodeAt(utf8, position).length;
    }
    return length;
}
