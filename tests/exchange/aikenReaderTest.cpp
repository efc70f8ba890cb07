// The Aiken reader on small files of our own.

#include "exchangeTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using ::testing::SizeIs;

// Covers both marks after a letter, "A." and "B)", and question text of more than one line. The
// answer letter picks the variant by its position: "ANSWER: B" in the second question sets the
// flags to false, true.
TEST(AikenReader, TheLetterGivenIsTheRightVariant) {
    const ImportResult result = importTest(ExchangeFormat::Aiken, "Столица России?\n"
                                                                  "A. Москва\n"
                                                                  "B) Казань\n"
                                                                  "ANSWER: A\n"
                                                                  "\n"
                                                                  "Две строки\n"
                                                                  "текста\n"
                                                                  "A. да\n"
                                                                  "B. нет\n"
                                                                  "ANSWER: B\n");
    ASSERT_TRUE(result.test) << result.failure;
    // The count is asserted before questionOf is called, since that helper throws for a number
    // past the last question.
    ASSERT_EQ(result.test->UnitCount, 2);
    EXPECT_EQ(questionOf(*result.test, 1).text, "Столица России?");
    EXPECT_THAT(questionOf(*result.test, 1).variants, ElementsAre("Москва", "Казань"));
    EXPECT_THAT(questionOf(*result.test, 1).right, ElementsAre(true, false));
    // Source lines end in a bare \n, but a question's lines are joined with \r\n.
    EXPECT_EQ(questionOf(*result.test, 2).text, "Две строки\r\nтекста");
    EXPECT_THAT(questionOf(*result.test, 2).right, ElementsAre(false, true));
    // Shuffling of variants is on after an import, although nothing in the Aiken text asks for it.
    EXPECT_TRUE(result.test->RandomVariants);
}

TEST(AikenReader, BrokenQuestionsAreSkippedNamingTheirFirstLine) {
    const ImportResult result = importTest(ExchangeFormat::Aiken, "Без ответа\n"
                                                                  "A. x\n"
                                                                  "B. y\n"
                                                                  "Чужая буква\n"
                                                                  "A. x\n"
                                                                  "B. y\n"
                                                                  "ANSWER: C\n"
                                                                  "Хороший\n"
                                                                  "A. x\n"
                                                                  "B. y\n"
                                                                  "ANSWER: B\n"
                                                                  "Оборван\n"
                                                                  "A. x\n");
    ASSERT_TRUE(result.test);
    EXPECT_EQ(result.test->UnitCount, 1);
    const auto skipped = messagesOf(result.messages, ExchangeMessageKind::Skipped);
    // Asserted, not just expected, because the lines below index the three messages.
    ASSERT_THAT(skipped, SizeIs(3));
    EXPECT_EQ(skipped[0].place, "строка 1");
    EXPECT_EQ(skipped[1].place, "строка 4");
    // The message quotes the letter that matches no variant, so the user can find it in the file.
    EXPECT_NE(skipped[1].text.find("«C»"), std::string::npos);
    EXPECT_EQ(skipped[2].place, "строка 12");
}

// "A)Москва" and "B.Казань" have no space after the mark, "C. Тула" has one. The three come out
// alike, so the space is optional and does not become part of the variant.
TEST(AikenReader, AVariantLineNeedsNoSpaceAfterItsLetter) {
    const ImportResult result = importTest(ExchangeFormat::Aiken, "Столица?\n"
                                                                  "A)Москва\n"
                                                                  "B.Казань\n"
                                                                  "C. Тула\n"
                                                                  "ANSWER: B\n");
    ASSERT_TRUE(result.test) << result.failure;
    EXPECT_EQ(questionOf(*result.test, 1).text, "Столица?");
    EXPECT_THAT(questionOf(*result.test, 1).variants, ElementsAre("Москва", "Казань", "Тула"));
    EXPECT_THAT(questionOf(*result.test, 1).right, ElementsAre(false, true, false));
}

// Both questions have a valid ANSWER line, so the number of variants alone decides: one is too
// few, two are enough. The skipped question does not fail the import, and the remaining one
// becomes number 1 of the test.
TEST(AikenReader, AQuestionOfFewerThanTwoVariantsIsSkipped) {
    const ImportResult result = importTest(ExchangeFormat::Aiken, "Один вариант\n"
                                                                  "A. да\n"
                                                                  "ANSWER: A\n"
                                                                  "\n"
                                                                  "Два варианта\n"
                                                                  "A. да\n"
                                                                  "B. нет\n"
                                                                  "ANSWER: A\n");
    ASSERT_TRUE(result.test);
    ASSERT_EQ(result.test->UnitCount, 1);
    EXPECT_EQ(questionOf(*result.test, 1).text, "Два варианта");
    EXPECT_THAT(
        messagesOf(result.messages, ExchangeMessageKind::Skipped, "меньше двух", "строка 1"),
        SizeIs(1));
}

// The first bytes, C2 EE, cannot be UTF-8, because C2 must be followed by a byte from 80 to BF.
// The text is then read as Windows-1251, and the user is told of it once for the whole file. The
// lines end in \r\n here, and the exact comparison of the variants shows that no \r is left on
// them.
TEST(AikenReader, Windows1251IsReadWithANotice) {
    const ImportResult result =
        importTest(ExchangeFormat::Aiken, "\xC2\xEE\xEF\xF0\xEE\xF1\r\nA. \xC4\xE0\r\nB. "
                                          "\xCD\xE5\xF2\r\nANSWER: A\r\n");
    ASSERT_TRUE(result.test);
    EXPECT_THAT(questionOf(*result.test, 1).variants, ElementsAre("Да", "Нет"));
    EXPECT_THAT(messagesOf(result.messages, ExchangeMessageKind::Notice, "Windows-1251"),
                SizeIs(1));
}

} // namespace
