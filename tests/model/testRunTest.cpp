/*
 * Checks ShuffleTest and CountRightAnswers on small tests built from plain data, with no real
 * randomness. makeTest turns the question data and the two shuffle flags into a test, ScriptedDraw
 * supplies the numbers that ShuffleTest asks for, and order turns the result into lines that can
 * be compared. Because the script also records each bound, the tests can check how many draws were
 * made and over what range.
 */
#include "testRun.h"

#include "testData.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

clsTestCase makeTest(const std::vector<QuestionData>& questions, bool randomUnits,
                     bool randomVariants) {
    TestData data;
    data.randomUnits = randomUnits;
    data.randomVariants = randomVariants;
    data.questions = questions;
    clsTestCase test;
    fillTest(test, data);
    return test;
}

// Each question as "text: variant variant ...", a right variant marked with "+".
std::vector<std::string> order(const clsTestCase& test) {
    std::vector<std::string> lines;
    for (const auto& unit : test.Units) {
        std::string line = unit->Text + ":";
        for (const auto& variant : unit->Variants)
            line += " " + variant->Text + (variant->Right ? "+" : "");
        lines.push_back(line);
    }
    return lines;
}

// Answers the draws from a script and records the bound of every draw asked for.
class ScriptedDraw {
public:
    explicit ScriptedDraw(std::vector<std::int32_t> answers) : answers(std::move(answers)) {}

    UniformDraw draw() {
        // The function refers to this object and doesn't copy the script, so the ScriptedDraw must
        // outlive it and stay where it is.
        return [this](std::int32_t bound) {
            bounds.push_back(bound);
            // A draw beyond the script fails the test but still returns 0, which is a valid index
            // for any positive bound, so the shuffle can finish without reading past the end.
            if (next >= answers.size()) {
                ADD_FAILURE() << "more draws than scripted";
                return 0;
            }
            return answers[next++];
        };
    }

    std::vector<std::int32_t> bounds;

private:
    std::vector<std::int32_t> answers;
    std::size_t next = 0;
};

const std::vector<QuestionData> threeQuestions = {
    {"А", {{"а1", true}, {"а2"}}},
    {"Б", {{"б1"}, {"б2"}, {"б3", true}}},
    {"В", {}},
};

TEST(ShuffleTest, SwapsQuestionsThenVariantsWithEveryDrawOverTheWholeRange) {
    clsTestCase test = makeTest(threeQuestions, true, true);
    const clsTestUnit* firstObject = test.Units[0].get();
    // Questions: swap 0 and 2 (В Б А), 1 and 2 (В А Б), 2 and 0 (Б А В). Variants of Б: swap 0
    // and 1 (б2 б1 б3), 1 with itself, 2 and 0 (б3 б1 б2). Of А: swap 0 and 1, then back.
    ScriptedDraw draws({2, 2, 0, 1, 1, 0, 1, 0});
    ShuffleTest(test, draws.draw());

    EXPECT_EQ(order(test), (std::vector<std::string>{"Б: б3+ б1 б2", "А: а1+ а2", "В:"}));
    // Three draws go to the questions, three to the variants of Б and two to those of А; В has
    // none. Each bound is the full count, not the number of items left, and the variants are
    // shuffled in the questions' new order, so Б comes before А.
    EXPECT_EQ(draws.bounds, (std::vector<std::int32_t>{3, 3, 3, 3, 3, 3, 2, 2}));
    EXPECT_EQ(test.Units[0].get(), firstObject) << "contents move, the objects stay";
    // The count has to move along with the variants, or it would no longer fit the question now
    // held by this object.
    EXPECT_EQ(test.Units[0]->VariantCount, 3);
    EXPECT_EQ(test.Units[2]->VariantCount, 0);
}

TEST(ShuffleTest, MovesOnlyWhatTheTestAsksFor) {
    struct Case {
        bool randomUnits;
        bool randomVariants;
        std::vector<std::int32_t> draws;
        std::vector<std::string> order;
    };
    // In the second case the swaps cancel out: 0 with 1 gives Б А В, 1 with 0 gives А Б В, and 2
    // stays. In the third they give В Б А, then Б В А, then А В Б. The last shuffles variants
    // only: two draws for А, then three for Б.
    const Case cases[] = {
        {false, false, {}, {"А: а1+ а2", "Б: б1 б2 б3+", "В:"}},
        {true, false, {1, 0, 2}, {"А: а1+ а2", "Б: б1 б2 б3+", "В:"}},
        {true, false, {2, 0, 0}, {"А: а1+ а2", "В:", "Б: б1 б2 б3+"}},
        {false, true, {1, 1, 2, 2, 1}, {"А: а2 а1+", "Б: б3+ б2 б1", "В:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "questions " << c.randomUnits << ", variants "
                                        << c.randomVariants << ", draws " << c.draws.size());
        clsTestCase test = makeTest(threeQuestions, c.randomUnits, c.randomVariants);
        ScriptedDraw draws(c.draws);
        ShuffleTest(test, draws.draw());
        EXPECT_EQ(order(test), c.order);
        // A shuffle that is switched off must not ask for draws, so the number of draws has to
        // match the script exactly.
        EXPECT_EQ(draws.bounds.size(), c.draws.size());
    }
}

TEST(ShuffleTest, TicksTravelWithTheirVariants) {
    clsTestCase test = makeTest({{"А", {{"а1", false, true}, {"а2"}}}}, false, true);
    // The first draw swaps the two variants and the second swaps the last one with itself, so the
    // ticked one ends up second.
    ScriptedDraw draws({1, 1});
    ShuffleTest(test, draws.draw());
    EXPECT_EQ(test.Units[0]->Variants[1]->Text, "а1");
    EXPECT_TRUE(test.Units[0]->Variants[1]->Checked);
    EXPECT_FALSE(test.Units[0]->Variants[0]->Checked);
}

TEST(CountRightAnswers, CountsTheQuestionsWhoseTicksMatchTheRightAnswersExactly) {
    const clsTestCase test = makeTest(
        {
            {"все правильные отмечены", {{"а", true, true}, {"б"}}},
            {"лишняя галочка", {{"а", true, true}, {"б", false, true}}},
            {"не хватает галочки", {{"а", true, true}, {"б", true, false}}},
            {"нет правильных, ничего не отмечено", {{"а"}, {"б"}}},
            {"без вариантов", {}},
            {"нет правильных, отмечено", {{"а", false, true}}},
        },
        false, false);
    // The first, fourth and fifth questions count. Nothing right and nothing ticked is an exact
    // match, and so is a question without variants; one extra or missing tick loses the question.
    EXPECT_EQ(CountRightAnswers(test), 3);
    EXPECT_EQ(CountRightAnswers(makeTest({}, false, false)), 0);
}

} // namespace
