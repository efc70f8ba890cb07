// The GIFT reader on small files of our own.

#include "exchangeTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// The format is given outright, so guessing it from a name or content plays no part in these
// tests.
ImportResult gift(std::string_view text) {
    return importTest(ExchangeFormat::Gift, text);
}

TEST(GiftReader, SingleAnswerTakesTheFullMarkAndPartialCreditBecomesWrong) {
    const ImportResult result = gift("// a comment\n"
                                     "$CATEGORY: $course$/География\n"
                                     "\n"
                                     "::Столица::Столица Франции? {\n"
                                     "  =Париж#Верно!\n"
                                     "  ~%50%Лион#почти\n"
                                     "  ~Берлин\n"
                                     "  ####Общий отзыв\n"
                                     "}\n");
    ASSERT_TRUE(result.test) << result.failure;
    const clsTestCase& test = *result.test;
    ASSERT_EQ(test.UnitCount, 1);
    const QuestionView q = questionOf(test, 1);
    EXPECT_EQ(q.text, "Столица Франции?");
    EXPECT_THAT(q.variants, ElementsAre("Париж", "Лион", "Берлин"));
    EXPECT_THAT(q.right, ElementsAre(true, false, false));
    EXPECT_THAT(messagesOf(result.messages, ExchangeMessageKind::Warning, "вариант 2", "строка 4"),
                SizeIs(1));
    // The category line is not used to fill in the number or title of the test.
    EXPECT_TRUE(test.Number.empty());
    EXPECT_TRUE(test.Title.empty());
    EXPECT_TRUE(test.RandomUnits);
    EXPECT_TRUE(test.RandomVariants);
}

TEST(GiftReader, MultipleAnswersAreEveryPositiveWeightWarnedWhenUnequal) {
    const ImportResult result = gift("Equal {~%50%a ~%50%b ~%-100%c}\n"
                                     "\n"
                                     "Unequal {~%70%a ~%30%b ~%0%c}\n");
    ASSERT_TRUE(result.test);
    EXPECT_THAT(questionOf(*result.test, 1).right, ElementsAre(true, true, false));
    EXPECT_THAT(questionOf(*result.test, 2).right, ElementsAre(true, true, false));
    const auto warnings = messagesOf(result.messages, ExchangeMessageKind::Warning, "разные");
    ASSERT_THAT(warnings, SizeIs(1));
    EXPECT_EQ(warnings[0].place, "строка 3");
}

// The short form T and the full word FALSE are both read. The variants keep the order Верно,
// Неверно, and only the flag moves: true, false for the first question and false, true for the
// second. Feedback after # does not become a variant.
TEST(GiftReader, TrueFalseBecomesTwoVariantsWithANotice) {
    const ImportResult result = gift("Земля круглая.{T}\n\nЛуна из сыра.{FALSE#нет}\n");
    ASSERT_TRUE(result.test);
    EXPECT_THAT(questionOf(*result.test, 1).variants, ElementsAre("Верно", "Неверно"));
    EXPECT_THAT(questionOf(*result.test, 1).right, ElementsAre(true, false));
    EXPECT_THAT(questionOf(*result.test, 2).right, ElementsAre(false, true));
    // One notice for each of the two questions, since their variants are words that the file does
    // not contain.
    EXPECT_THAT(messagesOf(result.messages, ExchangeMessageKind::Notice, "Верно"), SizeIs(2));
}

// Two levels of escapes meet here: \\n in the literal reaches the reader as a backslash and an n,
// while \n is a real line break. Both end up as \r\n. Four backslashes in the literal are two in
// the file and one in the text. An escaped = or ~ at the start of an answer is part of its text,
// not a second mark.
TEST(GiftReader, EscapesAreResolvedAndLineBreaksBecomeCrLf) {
    const ImportResult result =
        gift("a\\~b \\= \\# \\{x\\} 1\\:2 back\\\\slash\\nnext\nline {=\\=right ~\\~wrong}\n");
    ASSERT_TRUE(result.test);
    const QuestionView q = questionOf(*result.test, 1);
    EXPECT_EQ(q.text, "a~b = # {x} 1:2 back\\slash\r\nnext\r\nline");
    EXPECT_THAT(q.variants, ElementsAre("=right", "~wrong"));
}

// The border between paragraphs and the <br> each become one line break, entities are decoded, and
// the space before the dropped image is trimmed from the end. [html] is also accepted at the start
// of a single answer.
TEST(GiftReader, HtmlTextsLoseTheirTagsAndImagesWithAWarning) {
    const ImportResult result =
        gift("[html]<p>Что <b>больше</b>&nbsp;&lt;</p><p>второй<br>третий <img src=\"a.png\"></p>"
             "{=[html]<i>один</i> &amp; два ~три}\n");
    ASSERT_TRUE(result.test);
    const QuestionView q = questionOf(*result.test, 1);
    EXPECT_EQ(q.text, "Что больше <\r\nвторой\r\nтретий");
    EXPECT_THAT(q.variants, ElementsAre("один & два", "три"));
    EXPECT_THAT(messagesOf(result.messages, ExchangeMessageKind::Warning, "изображения"),
                SizeIs(1));
}

// Text after the answers, be it a mere full stop, turns their place into five underscores. With
// nothing after them, as in "Столица России? {...}", no blank is added. Spaces around the braces
// stay as they were, so "Река{...}течёт" gets none, and a line break after them is kept as \r\n.
TEST(GiftReader, AnswersInsideTheSentenceLeaveABlankInTheirPlace) {
    const std::pair<const char*, const char*> cases[] = {
        {"Москва стоит на {=Москве ~Неве}.", "Москва стоит на _____."},
        {"Москва стоит на {=Москве ~Неве} реке.", "Москва стоит на _____ реке."},
        {"{=Москва ~Тула} - столица.", "_____ - столица."},
        {"Река{=Нева ~Волга}течёт", "Река_____течёт"},
        {"Столица России? {=Москва ~Тула}", "Столица России?"},
        {"Река {=Нева ~Волга}\nтечёт", "Река _____\r\nтечёт"},
    };
    for (const auto& [source, text] : cases) {
        const ImportResult result = gift(source);
        ASSERT_TRUE(result.test) << source;
        EXPECT_EQ(questionOf(*result.test, 1).text, text) << source;
    }
}

TEST(GiftReader, OtherKindsOfQuestionAreSkippedNamingTheirLine) {
    const ImportResult result = gift("Эссе {}\n\n"
                                     "Сколько? {#2:0.5}\n\n"
                                     "Кто? {=Пушкин =Александр Пушкин}\n\n"
                                     "Пары {=кот -> мяу =пёс -> гав}\n\n"
                                     "Просто описание\n\n"
                                     "Выбор {=да ~нет}\n");
    ASSERT_TRUE(result.test);
    EXPECT_EQ(result.test->UnitCount, 1);
    const auto skipped = messagesOf(result.messages, ExchangeMessageKind::Skipped);
    ASSERT_THAT(skipped, SizeIs(5));
    EXPECT_EQ(skipped[0].place, "строка 1");
    EXPECT_NE(skipped[0].text.find("эссе"), std::string::npos);
    EXPECT_NE(skipped[1].text.find("числовой"), std::string::npos);
    EXPECT_NE(skipped[2].text.find("короткий"), std::string::npos);
    EXPECT_NE(skipped[3].text.find("соответствие"), std::string::npos);
    EXPECT_EQ(skipped[4].place, "строка 9");
}

// A question is dropped as a whole, not shortened or altered to fit: one character that cannot be
// held, a text of 256 bytes or an empty variant is enough. The remaining question is imported as
// number 1.
TEST(GiftReader, QuestionsTheModelCannotHoldAreRefusedWhole) {
    const std::string tooLong(256, 'x');
    const ImportResult result = gift("Символ 中 {=a ~b}\n\n" + tooLong + " {=a ~b}\n\n" +
                                     "Пустой {=a ~}\n\nХороший {=a ~b}\n");
    ASSERT_TRUE(result.test);
    EXPECT_EQ(result.test->UnitCount, 1);
    EXPECT_EQ(questionOf(*result.test, 1).text, "Хороший");
    EXPECT_THAT(messagesOf(result.messages, ExchangeMessageKind::Skipped, "«中»", "строка 1"),
                SizeIs(1));
    EXPECT_THAT(messagesOf(result.messages, ExchangeMessageKind::Skipped, "255", "строка 3"),
                SizeIs(1));
    EXPECT_THAT(messagesOf(result.messages, ExchangeMessageKind::Skipped, "пуст", "строка 5"),
                SizeIs(1));
}

// Together with the 256 bytes refused above, this fixes the limit from both sides; each x is one
// byte.
TEST(GiftReader, ExactlyTwoHundredFiftyFiveBytesAreKept) {
    const std::string longest(255, 'x');
    const ImportResult result = gift(longest + " {=a ~b}\n");
    ASSERT_TRUE(result.test);
    EXPECT_EQ(questionOf(*result.test, 1).text, longest);
}

TEST(GiftReader, Windows1251FileIsReadWithANoticeAndABomIsSkipped) {
    // "Да" and "Нет" in Windows-1251.
    const ImportResult cp1251 = gift("\xC2\xEE\xEF\xF0\xEE\xF1 {=\xC4\xE0 ~\xCD\xE5\xF2}\n");
    ASSERT_TRUE(cp1251.test);
    EXPECT_EQ(questionOf(*cp1251.test, 1).text, "Вопрос");
    EXPECT_THAT(questionOf(*cp1251.test, 1).variants, ElementsAre("Да", "Нет"));
    EXPECT_THAT(messagesOf(cp1251.messages, ExchangeMessageKind::Notice, "Windows-1251"),
                SizeIs(1));

    // The three bytes of the mark must not become part of the first question, or its text would
    // differ from "Вопрос". The file is UTF-8, so there is no notice either.
    const ImportResult bom = gift("\xEF\xBB\xBFВопрос {=Да ~Нет}\n");
    ASSERT_TRUE(bom.test);
    EXPECT_EQ(questionOf(*bom.test, 1).text, "Вопрос");
    EXPECT_THAT(bom.messages, IsEmpty());
}

// A comment and a skipped essay leave no question, and the import then fails with a reason instead
// of giving an empty test.
TEST(GiftReader, AFileWithNothingToImportIsRefused) {
    const ImportResult result = gift("// only\n\nЭссе {}\n");
    EXPECT_FALSE(result.test);
    EXPECT_NE(result.failure.find("нет ни одного вопроса"), std::string::npos);
}

// The blank line ends the first question even though its brace is still open. Otherwise the search
// for } would run on into the second question and lose that one too.
TEST(GiftReader, AnUnclosedAnswerListSkipsOnlyItsQuestion) {
    const ImportResult result = gift("Открыто {=a ~b\n\nЗакрыто {=a ~b}\n");
    ASSERT_TRUE(result.test);
    EXPECT_EQ(result.test->UnitCount, 1);
    EXPECT_THAT(messagesOf(result.messages, ExchangeMessageKind::Skipped, "}", "строка 1"),
                SizeIs(1));
}

} // namespace
