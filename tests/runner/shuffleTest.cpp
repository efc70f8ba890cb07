/*
 * Opens generated tests in the runner's window under the four combinations of random questions and
 * random variants, and compares what the window holds with the sample it was opened from. Two
 * overloads turn the sample and the loaded test into the same nested pairs, so one equality covers
 * texts, right marks and grouping. Comparing sorted copies shows that nothing is lost or doubled;
 * comparing unsorted ones shows that the order is kept where shuffling is off.
 */
#include "runnerFixture.h"

#include <QAction>
#include <QCheckBox>
#include <algorithm>
#include <utility>

namespace {

using Variants = std::vector<std::pair<std::string, bool>>; // text, right
using Questions = std::vector<std::pair<std::string, Variants>>;

// Every question and variant text is unique, so an item can be found by its text wherever it has
// moved. A variant is right when (q + k) % 3 is 0: variants 2 and 5 in question 1, 1 and 4 in
// question 2, 3 and 6 in question 3.
SampleTest distinctQuestions(bool randomUnits, bool randomVariants) {
    SampleTest test;
    test.randomUnits = randomUnits;
    test.randomVariants = randomVariants;
    for (int q = 1; q <= 20; ++q) {
        SampleQuestion question{"Вопрос " + std::to_string(q), {}};
        for (int k = 1; k <= 6; ++k)
            question.variants.push_back(
                {std::to_string(q) + "." + std::to_string(k), (q + k) % 3 == 0});
        test.questions.push_back(question);
    }
    return test;
}

Questions questionsOf(const SampleTest& test) {
    Questions questions;
    for (const SampleQuestion& question : test.questions) {
        Variants variants;
        for (const SampleVariant& variant : question.variants)
            variants.emplace_back(variant.text, variant.right);
        questions.emplace_back(question.text, variants);
    }
    return questions;
}

Questions questionsOf(const clsTestCase& test) {
    Questions questions;
    for (const auto& unit : test.Units) {
        Variants variants;
        for (const auto& variant : unit->Variants)
            variants.emplace_back(variant->Text, variant->Right);
        questions.emplace_back(unit->Text, variants);
    }
    return questions;
}

// The same questions and variants regardless of their order.
Questions sorted(Questions questions) {
    // The argument is a copy, so the caller keeps its order for the order checks. Variants go
    // first, since the outer sort compares whole pairs, variants included.
    for (auto& question : questions)
        std::sort(question.second.begin(), question.second.end());
    std::sort(questions.begin(), questions.end());
    return questions;
}

std::vector<std::string> questionOrder(const Questions& questions) {
    std::vector<std::string> order;
    for (const auto& question : questions)
        order.push_back(question.first);
    return order;
}

bool variantsInFileOrder(const Questions& shown, const Questions& file) {
    for (const auto& question : shown) {
        const auto inFile = std::find_if(file.begin(), file.end(),
                                         [&](const auto& q) { return q.first == question.first; });
        // The question is looked up by text, so this works with shuffled questions too. Vector
        // equality depends on order, so one swapped pair of variants fails it.
        if (inFile == file.end() || inFile->second != question.second)
            return false;
    }
    return true;
}

using RunnerShuffle = RunnerWindowTest;

// The order itself is the model's (tested there with scripted draws); the window must shuffle on
// open and on every restart, and only what the test asks for.
TEST_F(RunnerShuffle, OpenAndRestartKeepEveryQuestionAndVariantOnceWithItsRightMark) {
    for (const bool randomUnits : {false, true}) {
        for (const bool randomVariants : {false, true}) {
            SCOPED_TRACE(testing::Message() << "random questions " << randomUnits
                                            << ", random variants " << randomVariants);
            const SampleTest sample = distinctQuestions(randomUnits, randomVariants);
            const Questions file = questionsOf(sample);
            openSample(sample);
            // Run 0 sees the order made on opening, runs 1 and 2 the order after a restart each.
            for (int run = 0; run < 3; ++run) {
                if (run > 0) {
                    expectConfirmation(runnerText::restartQuestion, Prompts::Answer::Yes);
                    control<QAction>("mnuTestNew")->trigger();
                }
                const Questions shown = questionsOf(window->test());
                ASSERT_EQ(sorted(shown), sorted(file));
                // With shuffling on, the order is not checked: a fair draw may happen to leave it
                // unchanged.
                if (!randomUnits) {
                    EXPECT_EQ(questionOrder(shown), questionOrder(file));
                }
                if (!randomVariants) {
                    EXPECT_TRUE(variantsInFileOrder(shown, file));
                }
            }
        }
    }
}

TEST_F(RunnerShuffle, WithoutRandomOrderThePagesFollowTheFile) {
    openSample(distinctQuestions(false, false));
    click("cmdNext");
    EXPECT_EQ(memoText(), "Вопрос 1");
    const std::vector<QCheckBox*> boxes = answerBoxes();
    // The count must hold before the loop asks for boxes 0 to 5.
    ASSERT_EQ(boxes.size(), 6u);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(answerBox(k)->accessibleName(), QStringLiteral("1.%1").arg(k + 1));
}

} // namespace
