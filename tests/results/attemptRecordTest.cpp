/*
 * Checks how a shuffled test becomes a result record, along with the rules for names, classes and
 * attempt facts. A small test in file order is shuffled together with its ShownOrder, ticks are
 * set by variant text, and recordAnswers maps what was on screen back to file positions. The texts
 * carry their own file numbers, so the expected values are read from the shuffled test and do not
 * depend on the order drawn. The ShownOrder has to be taken before the first ShuffleTest and
 * handed to each one, or it stops matching the units.
 */
#include "attemptRecord.h"

#include "testData.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <string>

namespace {

// Three questions "Q1".."Q3" with variants "Q1.1".., so that the texts tell where each stands
// in the file whatever the order on screen.
clsTestCase threeQuestionTest() {
    TestData data;
    data.randomUnits = true;
    data.randomVariants = true;
    data.questions = {
        {"Q1", {{"Q1.1", true}, {"Q1.2", false}, {"Q1.3", true}}},
        {"Q2", {{"Q2.1", false}, {"Q2.2", true}}},
        {"Q3", {}},
    };
    clsTestCase test;
    fillTest(test, data);
    // Nothing is ticked at the start, whatever fillTest leaves in Checked, so a test sees just the
    // ticks it sets itself.
    for (const auto& unit : test.Units)
        for (const auto& variant : unit->Variants)
            variant->Checked = false;
    return test;
}

// "Q2" is question 2, "Q2.3" its variant 3.
int filePosition(const std::string& text) {
    // Without a dot the leading letter is skipped; with one, the question number is dropped and
    // has to come from the unit's own text. std::stoi throws if no number follows.
    const std::size_t dot = text.find('.');
    return std::stoi(dot == std::string::npos ? text.substr(1) : text.substr(dot + 1));
}

TEST(RecordAnswers, GivesEachQuestionInFileOrderWithWhereItWasShownAndTicked) {
    clsTestCase test = threeQuestionTest();
    ShownOrder order = fileOrder(test);
    // A fixed draw that moves both questions and variants.
    std::int32_t step = 0;
    // The draws before the remainder are 1, 8, 15 and so on, which for a bound of 3 gives 1, 2, 0.
    // The remainder keeps each draw within 0 to bound - 1.
    ShuffleTest(
        test, [&](std::int32_t bound) { return (step++ * 7 + 1) % bound; }, &order);
    // The student ticks Q1.1 and Q1.3 (right) and Q2.1 (wrong), wherever they are shown.
    for (const auto& unit : test.Units)
        for (const auto& variant : unit->Variants)
            variant->Checked =
                variant->Text == "Q1.1" || variant->Text == "Q1.3" || variant->Text == "Q2.1";

    ResultRecord record;
    recordAnswers(record, test, order);

    ASSERT_EQ(record.answers.size(), 3u);
    EXPECT_EQ(record.test.questions, 3);
    EXPECT_EQ(record.score.right, 2); // Q1, and Q3 without variants
    EXPECT_EQ(record.score.of, 3);
    // The loop runs in screen order while the answers lie in file order. If Q3 is shown first,
    // then shown is 1, question is 3, and answers[2].shown must be 1.
    for (int shown = 1; shown <= 3; ++shown) {
        const clsTestUnit& unit = *test.Units[shown - 1];
        const int question = filePosition(unit.Text);
        const ResultAnswer& answer = record.answers[static_cast<std::size_t>(question - 1)];
        EXPECT_EQ(answer.question, question);
        EXPECT_EQ(answer.shown, shown);
        std::vector<int> variants;
        for (const auto& variant : unit.Variants)
            variants.push_back(filePosition(variant->Text));
        // The variants are file numbers listed in the order shown.
        EXPECT_EQ(answer.variants, variants) << unit.Text;
        EXPECT_EQ(answer.correct, unit.IsRight()) << unit.Text;
    }
    // Ticks are file numbers in ascending order, however the variants were shuffled.
    EXPECT_EQ(record.answers[0].ticked, (std::vector{1, 3}));
    EXPECT_EQ(record.answers[0].right, (std::vector{1, 3}));
    EXPECT_EQ(record.answers[1].ticked, (std::vector{1}));
    EXPECT_EQ(record.answers[1].right, (std::vector{2}));
    EXPECT_FALSE(record.answers[1].correct);
    EXPECT_TRUE(record.answers[2].variants.empty());
    EXPECT_TRUE(record.answers[2].correct);
}

TEST(RecordAnswers, ARestartShufflesOnFromTheOrderThePreviousRunLeft) {
    clsTestCase test = threeQuestionTest();
    ShownOrder order = fileOrder(test);
    std::int32_t step = 0;
    // The step is captured by reference, so the second shuffle continues with new draws instead of
    // repeating the first one's.
    const auto draw = [&](std::int32_t bound) { return (step++ * 5 + 2) % bound; };
    ShuffleTest(test, draw, &order);
    ShuffleTest(test, draw, &order);
    for (std::size_t shown = 0; shown < 3; ++shown) {
        const clsTestUnit& unit = *test.Units[shown];
        // ShownOrder counts from 0 and the texts count from 1. A second shuffle that started again
        // from file order would break this match.
        EXPECT_EQ(order.questions[shown] + 1, filePosition(unit.Text));
        for (std::size_t k = 0; k < unit.Variants.size(); ++k)
            EXPECT_EQ(order.variant(shown, k) + 1, filePosition(unit.Variants[k]->Text));
    }
}

// One text judged by both rules: a class may be left empty, a name may not.
struct NameCase {
    const char* name;
    QString text;
    bool validName;
    bool validClass;
};

TEST(StudentName, TakesOneToAHundredCharactersTrimmedWithoutControlCharacters) {
    // Length is counted after trimming and in characters, not UTF-16 units: 2 + 100 + 2 letters
    // and spaces pass as 100, and a hundred emoji pass although they take 200 units. The tab in
    // SpacesOnly is trimmed away before control characters are looked for, which is why it is
    // still a valid empty class.
    const NameCase cases[] = {
        {"Empty", QString(), false, true},
        {"SpacesOnly", QStringLiteral("   \t "), false, true},
        {"OneLetter", QStringLiteral("Я"), true, true},
        {"Cyrillic", QStringLiteral("Иванова Мария"), true, true},
        {"HundredLettersWithSpacesAround", QStringLiteral("  ") + QString(100, u'ж') + "  ", true,
         true},
        {"HundredAndOne", QString(101, u'ж'), false, false},
        {"HundredOutsideTheFirstPlane", QString::fromUtf8("😀").repeated(100), true, true},
        {"LineBreakInside", QStringLiteral("Иван\nов"), false, false},
        {"Escape", QStringLiteral("Иван\x1bов"), false, false},
        {"Delete", QStringLiteral("Иван\x7fов"), false, false},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(isValidStudentName(c.text), c.validName) << c.name;
        EXPECT_EQ(isValidClassName(c.text), c.validClass) << c.name;
    }
}

TEST(AttemptFacts, IdsAreFreshLowerCaseUuidsAndTheHashIsSha256) {
    // The fixed 4 is the UUID version for random ids, and 8, 9, a or b opens the variant group.
    const QRegularExpression uuid(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    const QString first = newAttemptId();
    EXPECT_TRUE(uuid.match(first).hasMatch()) << first.toStdString();
    EXPECT_NE(newAttemptId(), first);
    EXPECT_EQ(sha256Hex("abc"),
              QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    EXPECT_FALSE(loginName().isEmpty());
}

} // namespace
