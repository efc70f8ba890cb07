// A test exported and imported again keeps its questions, variants, right flags and order, and
// its options, Number and Title where the format has a place for them.

#include "exchangeTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Exports one test to each format, imports the bytes again and compares the result with the model
// it started from. The flags say what a format has a place for: an option that is kept must come
// back as false, one that is not comes back as the importer's default, true. Questions, variants
// and right flags must survive in every format, and neither direction may produce a message.
struct RoundTrip {
    ExchangeFormat format;
    bool keepsRandomVariants;
    bool keepsRandomUnitsAndTitle;
};

class RoundTripTest : public ::testing::TestWithParam<RoundTrip> {};

void expectSameQuestions(const clsTestCase& expected, const clsTestCase& actual) {
    // Stops here on a different count, so the loop does not ask for questions that are not there.
    // The assertion leaves only this function; the caller goes on with its own checks. Questions
    // are numbered from 1.
    ASSERT_EQ(actual.UnitCount, expected.UnitCount);
    for (std::int32_t i = 1; i <= expected.UnitCount; ++i) {
        const QuestionView want = questionOf(expected, i);
        const QuestionView got = questionOf(actual, i);
        EXPECT_EQ(got.text, want.text) << "question " << i;
        EXPECT_EQ(got.variants, want.variants) << "question " << i;
        EXPECT_EQ(got.right, want.right) << "question " << i;
    }
}

TEST_P(RoundTripTest, ModelToFormatAndBack) {
    const RoundTrip trip = GetParam();
    const bool aiken = trip.format == ExchangeFormat::Aiken;
    // A leading plus marks the right variant. The texts hold a line break, the signs that GIFT and
    // XML give a meaning to, and Cyrillic letters with typographic quotes and a dash, so missing
    // escapes or a wrong encoding show up as a difference.
    clsTestCase test = testOf({
        {"Столица Франции?", {"+Париж", "Лион", "Ницца"}},
        {"Текст в две строки:\r\nвторая строка", {"Марс", "+Земля"}},
        {"Знаки ~ = # { } : \\ < > & \" '", {"+a ~ b", "c = d", "{e}"}},
        {"Ёлка, «кавычки» — тире", {"+Ё", "ё"}},
    });
    // Aiken names a single answer letter per question, so a question with several right variants
    // cannot go through it.
    if (!aiken) {
        test.AddUnit();
        test.Units.back()->Text = "Несколько правильных";
        for (const char* text : {"один", "два", "три", "четыре"}) {
            test.Units.back()->AddVariant();
            test.Units.back()->Variants.back()->Text = text;
        }
        for (int right : {0, 2, 3}) {
            test.Units.back()->Variants[static_cast<std::size_t>(right)]->Checked = true;
            test.Units.back()->Variants[static_cast<std::size_t>(right)]->Right = true;
        }
    }
    test.Number = "7";
    test.Title = "Контрольная";
    // Both options are off because the importer's default is on; with true here, a lost option
    // would look like a kept one.
    test.RandomUnits = false;
    test.RandomVariants = false;

    const ExportResult exported = exportTest(trip.format, test);
    ASSERT_TRUE(exported.bytes) << exported.failure;
    EXPECT_TRUE(exported.messages.empty());
    const ImportResult imported = importTest(trip.format, *exported.bytes);
    ASSERT_TRUE(imported.test) << imported.failure;
    // Prints each unexpected message as its own failure, so its text is seen.
    for (const ExchangeMessage& message : imported.messages) {
        ADD_FAILURE() << describeExchangeMessage(message);
    }
    expectSameQuestions(test, *imported.test);
    // The number does not come back from any of the four formats.
    EXPECT_TRUE(imported.test->Number.empty());
    EXPECT_EQ(imported.test->RandomVariants, trip.keepsRandomVariants ? false : true);
    EXPECT_EQ(imported.test->RandomUnits, trip.keepsRandomUnitsAndTitle ? false : true);
    EXPECT_EQ(imported.test->Title, trip.keepsRandomUnitsAndTitle ? "Контрольная" : "");
}

INSTANTIATE_TEST_SUITE_P(EachFormat, RoundTripTest,
                         ::testing::Values(RoundTrip{ExchangeFormat::Gift, false, false},
                                           RoundTrip{ExchangeFormat::MoodleXml, true, false},
                                           RoundTrip{ExchangeFormat::Aiken, false, false},
                                           RoundTrip{ExchangeFormat::Qti, true, true}),
                         [](const auto& info) {
                             // The suffix becomes part of the test's name, which GoogleTest wants
                             // unique and made of letters, digits and underscores.
                             return std::string(exchangeFormatName(info.param.format));
                         });

} // namespace
