// The writers: every question as a multiple-answer one, and the questions each format refuses.

#include "exchangeTestSupport.h"
#include "zipArchive.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::SizeIs;

TEST(Writers, GiftWeighsRightVariantsAtOneKthAndNeverUsesEquals) {
    // A leading plus in the data marks a right variant and is not part of its text, as the
    // expected output shows.
    const clsTestCase test =
        testOf({{"Три из пяти {a=b}", {"+a", "+b", "c", "+d", "e"}}, {"Один", {"+x", "y"}}});
    const ExportResult result = exportTest(ExchangeFormat::Gift, test);
    ASSERT_TRUE(result.bytes) << result.failure;
    // Each variant starts with a tilde, the right ones too, and carries a weight. Three right
    // variants get 100 / 3 = 33.33333 each and a single one gets 100, while a wrong one gets -100
    // however many there are. Braces and equals signs in the question's text are written with a
    // backslash.
    EXPECT_EQ(*result.bytes, "[plain]Три из пяти \\{a\\=b\\} {\n"
                             "\t~%33.33333%a\n\t~%33.33333%b\n\t~%-100%c\n\t~%33.33333%d\n"
                             "\t~%-100%e\n}\n\n"
                             "[plain]Один {\n\t~%100%x\n\t~%-100%y\n}\n\n");
}

TEST(Writers, QuestionsNoFormatCanScoreAreRefusedAndTheRestGoesOut) {
    std::vector<std::string> eleven;
    // Eleven right variants, v0 to v10, and one wrong one, so the question is refused for its
    // number of right variants and not for having no wrong one.
    for (int i = 0; i < 12; ++i) {
        eleven.push_back(i < 11 ? "+v" + std::to_string(i) : "w");
    }
    const clsTestCase test = testOf({{"Нет правильного", {"a", "b"}},
                                     {"Один вариант", {"+a"}},
                                     {"Одиннадцать", eleven},
                                     {"Хороший", {"+a", "b"}}});
    for (const ExchangeFormat format : {ExchangeFormat::Gift, ExchangeFormat::MoodleXml,
                                        ExchangeFormat::Aiken, ExchangeFormat::Qti}) {
        const ExportResult result = exportTest(format, test);
        SCOPED_TRACE(std::string(exchangeFormatName(format)));
        ASSERT_TRUE(result.bytes);
        const auto skipped = messagesOf(result.messages, ExchangeMessageKind::Skipped);
        // The first three questions are refused, each for a reason of its own and in the order of
        // the test; the fourth is what keeps the export from failing.
        ASSERT_THAT(skipped, SizeIs(3));
        EXPECT_EQ(skipped[0].place, "вопрос 1");
        EXPECT_THAT(skipped[1].text, HasSubstr("меньше двух"));
        // With eleven right variants each would weigh 100/11, and the message names that share.
        EXPECT_THAT(skipped[2].text, HasSubstr("100/11"));
    }
    // When the only question is refused there is nothing to write, and the result is a failure
    // without bytes, not an empty export.
    const ExportResult none = exportTest(ExchangeFormat::Gift, testOf({{"x", {"a", "b"}}}));
    EXPECT_FALSE(none.bytes);
    EXPECT_THAT(none.failure, HasSubstr("нет ни одного вопроса"));
}

TEST(Writers, AikenTakesOnlyQuestionsWithOneRightVariant) {
    const clsTestCase test = testOf({{"Два", {"+a", "+b", "c"}},
                                     {"Строки\r\nвопроса", {"a", "+b"}},
                                     {"Строка\r\nA. похожа", {"+a", "b"}},
                                     {"Строка\r\nB)тоже", {"+a", "b"}}});
    const ExportResult result = exportTest(ExchangeFormat::Aiken, test);
    ASSERT_TRUE(result.bytes);
    // Only question 2 goes out. Its line break becomes a bare newline, its variants are lettered
    // from A, and the second one is right, so the answer is B.
    EXPECT_EQ(*result.bytes, "Строки\nвопроса\nA. a\nB. b\nANSWER: B\n\n");
    EXPECT_THAT(messagesOf(result.messages, ExchangeMessageKind::Skipped, "ровно один"), SizeIs(1));
    // The second line of question 3 begins like a lettered variant. The next check covers the same
    // with a bracket and no space after the letter.
    EXPECT_THAT(messagesOf(result.messages, ExchangeMessageKind::Skipped, "ANSWER", "вопрос 3"),
                SizeIs(1));
    EXPECT_THAT(messagesOf(result.messages, ExchangeMessageKind::Skipped, "ANSWER", "вопрос 4"),
                SizeIs(1))
        << "read back, the line would be a variant";
}

TEST(Writers, MoodleXmlWritesPlainTextMultipleAnswerQuestions) {
    clsTestCase test = testOf({{"a < b & c", {"+<x>", "y"}}});
    // Turned off here so that the zero in shuffleanswers comes from the test's own setting; a new
    // test has random variants on.
    test.RandomVariants = false;
    const ExportResult result = exportTest(ExchangeFormat::MoodleXml, test);
    ASSERT_TRUE(result.bytes);
    const std::string& xml = *result.bytes;
    // The question has a single right variant and is still written as a multiple-answer one.
    EXPECT_THAT(xml, HasSubstr("<single>false</single>"));
    EXPECT_THAT(xml, HasSubstr("<shuffleanswers>0</shuffleanswers>"));
    EXPECT_THAT(xml, HasSubstr("<text>a &lt; b &amp; c</text>"));
    EXPECT_THAT(xml, HasSubstr("format=\"plain_text\""));
    // The one right variant carries the full weight of 100, and the wrong one takes as much away.
    EXPECT_THAT(xml, HasSubstr("fraction=\"100\""));
    EXPECT_THAT(xml, HasSubstr("fraction=\"-100\""));
    EXPECT_THAT(xml, Not(HasSubstr("format=\"html\"")));
}

TEST(Writers, QtiPackageHoldsAManifestATestAndOneItemAQuestion) {
    clsTestCase test = testOf({{"Первый", {"+a", "b"}}, {"Второй", {"+a", "+b", "c"}}});
    test.Title = "Дроби";
    test.RandomUnits = false;
    const ExportResult result = exportTest(ExchangeFormat::Qti, test);
    ASSERT_TRUE(result.bytes);
    std::string error;
    const auto archive = ZipReader::open(*result.bytes, error);
    ASSERT_TRUE(archive) << error;
    const auto manifest = archive->read("imsmanifest.xml", error);
    const auto testXml = archive->read("test.xml", error);
    // Items are numbered from 1, so this is the second question, the one with two right variants
    // out of three.
    const auto item = archive->read("items/item2.xml", error);
    ASSERT_TRUE(manifest && testXml && item) << error;
    EXPECT_THAT(*manifest, HasSubstr("imsqti_item_xmlv2p1"));
    EXPECT_THAT(*testXml, HasSubstr("title=\"Дроби\""));
    EXPECT_THAT(*testXml, HasSubstr("<ordering shuffle=\"false\"/>"));
    EXPECT_THAT(*item, HasSubstr("cardinality=\"multiple\""));
    // Zero means no limit on the number of choices, so the item itself does not tell how many
    // variants are right.
    EXPECT_THAT(*item, HasSubstr("maxChoices=\"0\""));
    EXPECT_THAT(*item, HasSubstr("rptemplates/match_correct"));
    EXPECT_THAT(*item, HasSubstr("<value>choice1</value>"));
    EXPECT_THAT(*item, HasSubstr("<value>choice2</value>"));
    // The third variant is wrong, so it must not be listed among the correct values.
    EXPECT_THAT(*item, Not(HasSubstr("<value>choice3</value>")));
    // The same test gives the same bytes.
    EXPECT_EQ(exportTest(ExchangeFormat::Qti, test).bytes, result.bytes);
}

} // namespace
