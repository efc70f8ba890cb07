// Conversion between UTF-8 in memory and Windows-1251 in the test file.

#include "cp1251.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace {

// The system's own Windows-1251 converter, as an independent reference.
#ifdef _WIN32
std::optional<std::string> referenceUtf8(unsigned char byte) {
    const char in[1] = {static_cast<char>(byte)};
    wchar_t wide[4] = {};
    // The flag makes a byte without a character fail instead of being replaced, so the reference
    // does not make up an answer.
    const int wideLength = MultiByteToWideChar(1251, MB_ERR_INVALID_CHARS, in, 1, wide, 4);
    char out[8] = {};
    // If the first conversion gave 0 characters, this call fails as well; the check below covers
    // both.
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide, wideLength, out, sizeof out, nullptr, nullptr);
    if (wideLength <= 0 || length <= 0) {
        return std::nullopt;
    }
    return std::string(out, static_cast<std::size_t>(length));
}
#else
std::optional<std::string> referenceUtf8(unsigned char byte) {
    iconv_t converter = ::iconv_open("UTF-8", "CP1251");
    // Without a converter there is no reference, and the empty result fails the test's assertion
    // instead of letting the byte pass unchecked.
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    char* inPointer = in;
    char* outPointer = out;
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    // iconv advances the pointers and lowers the counts, so the output's length is the room used:
    // a two-byte letter leaves 6 of 8, and 8 - 6 = 2.
    const std::size_t result = ::iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    ::iconv_close(converter);
    if (result == static_cast<std::size_t>(-1)) {
        return std::nullopt;
    }
    return std::string(out, sizeof out - outLeft);
}
#endif

TEST(Cp1251, UpperHalfDecodesAsTheReferenceConverterDoesAndEncodesBack) {
    for (int code = 0x80; code <= 0xFF; ++code) {
        SCOPED_TRACE(code);
        const std::string byte(1, static_cast<char>(code));
        const std::string utf8 = cp1251ToUtf8(byte);
        // This byte decodes to the control character of the same number, so that it can be encoded
        // back. It is kept from the reference, which may refuse it.
        if (code == 0x98) {
            EXPECT_EQ(utf8, "\u0098") << "the one byte without a character";
        } else {
            ASSERT_TRUE(referenceUtf8(static_cast<unsigned char>(code)).has_value());
            EXPECT_EQ(utf8, *referenceUtf8(static_cast<unsigned char>(code)));
        }
        EXPECT_EQ(utf8ToCp1251(utf8), byte);
    }
}

TEST(Cp1251, LettersTheLeadNamedAndEveryByteRoundTrip) {
    EXPECT_EQ(cp1251ToUtf8("\xC0\xDF\xE0\xFF\xA8\xB8\xB9\xA0\x80\x82"), "АЯаяЁё№\u00A0Ђ‚");
    std::string allBytes;
    for (int code = 0; code <= 0xFF; ++code) {
        allBytes += static_cast<char>(code);
    }
    // The zero byte is among them, so the conversions must go by the string's length and not stop
    // at a terminator.
    EXPECT_EQ(utf8ToCp1251(cp1251ToUtf8(allBytes)), allBytes);
    EXPECT_EQ(cp1251Length(cp1251ToUtf8(allBytes)), 256u);
}

TEST(Cp1251, CharactersWithoutAByteAndMalformedTextAreReported) {
    struct Case {
        const char* utf8;
        const char* firstUnencodable;
    };
    const Case cases[] = {
        {"Привет, ä", "ä"},
        {"日本", "日"},
        {"улыбка 🙂 и ещё ä", "🙂"},
        {"\u0097", "\u0097"},           // a control character next to U+0098, which has no byte
        {"стоп\x80", "\uFFFD"},         // continuation byte without a lead
        {"\xC0\xAF", "\uFFFD"},         // overlong form of "/"
        {"\xED\xA0\x80", "\uFFFD"},     // a surrogate
        {"\xF4\x90\x80\x80", "\uFFFD"}, // beyond U+10FFFF
        {"обрыв\xD0", "\uFFFD"},        // cut inside a character
        {"\xD0\x20", "\uFFFD"},         // lead byte followed by no continuation
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_FALSE(utf8ToCp1251(c.utf8).has_value());
        // A well-formed character without a byte is reported as itself, while malformed input is
        // reported as the replacement character, U+FFFD.
        EXPECT_EQ(firstUnencodableCharacter(c.utf8), c.firstUnencodable);
    }
    EXPECT_FALSE(firstUnencodableCharacter("Всё хорошо: «ёлка» — №5 €").has_value());
}

TEST(Cp1251, LengthCountsWindows1251Bytes) {
    EXPECT_EQ(cp1251Length(""), 0u);
    EXPECT_EQ(cp1251Length("abc"), 3u);
    EXPECT_EQ(cp1251Length("ёж"), 2u);
    EXPECT_EQ(cp1251Length("…€"), 2u);
    // A character without a byte counts as one, however many UTF-8 bytes it takes: here 3 + 3 + 4
    // bytes count as 3.
    EXPECT_EQ(cp1251Length("日本🙂"), 3u);
    // The malformed byte also counts as one. The literal is split because b is a hexadecimal digit
    // and would otherwise be read as part of the escape.
    EXPECT_EQ(cp1251Length("a\xFF"
                           "b"),
              3u);
}

} // namespace
