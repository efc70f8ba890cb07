// Which format a file name and content point to.

#include "exchangeFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatGuess, ByExtensionAndForXmlAndTxtByContent) {
    struct Case {
        const char* path;
        const char* content;
        // No value means that the format must stay undecided.
        std::optional<ExchangeFormat> expected;
    };
    // An upper-case extension counts like a lower-case one. For .xml the root element decides,
    // after a declaration and a comment and whatever its namespace prefix. In the last case the
    // dot belongs to the folder and must not be taken for the start of an extension.
    const Case cases[] = {
        {"a.orvik", "", ExchangeFormat::Orvik},
        {"a.GIFT", "", ExchangeFormat::Gift},
        {"a.zip", "", ExchangeFormat::Qti},
        {"a.xml", "<?xml version=\"1.0\"?>\n<!-- x -->\n<quiz>", ExchangeFormat::MoodleXml},
        {"a.xml", "<assessmentItem xmlns=\"x\">", ExchangeFormat::Qti},
        {"a.xml", "<qti:qti-assessment-item>", ExchangeFormat::Qti},
        {"a.xml", "<html>", std::nullopt},
        {"a.txt", "Q\nA. x\nB. y\nANSWER: A\n", ExchangeFormat::Aiken},
        {"a.txt", "Q {=a ~b}\n", ExchangeFormat::Gift},
        {"a.txt", "nothing\n", std::nullopt},
        {"dir.d/noextension", "", std::nullopt},
    };
    for (const Case& c : cases) {
        const FormatGuess guess = guessInputFormat(c.path, c.content);
        EXPECT_EQ(guess.format, c.expected) << c.path << " " << c.content;
        // A guess has either a format or a reason for having none, not both and not neither.
        EXPECT_EQ(guess.uncertainty.empty(), c.expected.has_value()) << c.path;
    }
    EXPECT_EQ(guessOutputFormat("out.xml").format, ExchangeFormat::MoodleXml);
    // An output has no content to look into yet, so .txt stays open here, while the same extension
    // is settled for an input.
    EXPECT_FALSE(guessOutputFormat("out.txt").format);
    EXPECT_EQ(exchangeFormatByName("MoodleXML"), ExchangeFormat::MoodleXml);
    EXPECT_FALSE(exchangeFormatByName("csv"));
}

} // namespace

#include "exchange.h"
#include "sourceText.h"

namespace {

TEST(ImportTest, EveryFormatRefusesAFileBeyond16MiB) {
    // One byte over the limit. The content is nothing but spaces, so the expected message shows
    // that the size is what refuses the file, with the same words for all four formats.
    const std::string tooLarge(kMaxImportSize + 1, ' ');
    for (const ExchangeFormat format : {ExchangeFormat::Gift, ExchangeFormat::MoodleXml,
                                        ExchangeFormat::Aiken, ExchangeFormat::Qti}) {
        const ImportResult result = importTest(format, tooLarge);
        EXPECT_FALSE(result.test);
        EXPECT_EQ(result.failure, kTooLargeImportMessage);
    }
}

} // namespace
