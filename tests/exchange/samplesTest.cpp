// The real files of other projects, read where they are kept (never copied into ours).

#include "exchangeTestSupport.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::SizeIs;

// Imports sample files from a folder outside the sources and checks what comes of real content:
// right flags, titles, and the reason given when an item is refused. The fixture skips its tests
// when the whole folder is absent, whereas a single file missing from an existing folder is a
// failure. The empty result returned then has no test, which the cases expecting a refusal would
// accept, so the failure has to be recorded here.
ImportResult importSample(ExchangeFormat format, const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(ORVIK_EXCHANGE_SAMPLES) / name;
    if (!std::filesystem::exists(path)) {
        ADD_FAILURE() << path << " is missing";
        return {};
    }
    return importTest(format, readFileBytes(path.string()));
}

class Samples : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test body from running, so the bodies can rely on the folder being
    // there.
    void SetUp() override {
        if (!std::filesystem::is_directory(ORVIK_EXCHANGE_SAMPLES)) {
            GTEST_SKIP() << "no exchange samples at " << ORVIK_EXCHANGE_SAMPLES;
        }
    }
};

TEST_F(Samples, GiftThreeRightAnswersAtAThirdEach) {
    const ImportResult result =
        importSample(ExchangeFormat::Gift, "gift/peg_multipleAnswersFloat.gift");
    ASSERT_TRUE(result.test) << result.failure;
    const QuestionView q = questionOf(*result.test, 1);
    EXPECT_THAT(q.text, HasSubstr("continent:"));
    // Three of the five answers share the credit and all count as right. No message is expected,
    // since with no full answer beside them a third is not partial credit that gets lost.
    EXPECT_THAT(q.right, ElementsAre(true, true, false, true, false));
    EXPECT_TRUE(result.messages.empty());
}

TEST_F(Samples, GiftSpanishHtmlQuestionIsRefusedForItsCharacters) {
    const ImportResult result = importSample(ExchangeFormat::Gift, "gift/peg_mcHTMLComment.gift");
    // The question has characters outside Windows-1251 and is the only one, so skipping it leaves
    // no test.
    EXPECT_FALSE(result.test);
    EXPECT_THAT(
        messagesOf(result.messages, ExchangeMessageKind::Skipped, "Windows-1251", "строка 1"),
        SizeIs(1));
}

TEST_F(Samples, QtiCompositionOfWaterIn21And30) {
    // The same item in both versions of the format must give the same question, so one set of
    // expectations serves the two.
    for (const char* name : {"qti21/choice_multiple.xml", "qti30/choice_multiple.xml"}) {
        SCOPED_TRACE(name);
        const ImportResult result = importSample(ExchangeFormat::Qti, name);
        ASSERT_TRUE(result.test) << result.failure;
        const QuestionView q = questionOf(*result.test, 1);
        EXPECT_THAT(q.text, HasSubstr("water"));
        EXPECT_THAT(q.variants,
                    ElementsAre("Hydrogen", "Helium", "Carbon", "Oxygen", "Nitrogen", "Chlorine"));
        EXPECT_THAT(q.right, ElementsAre(true, false, false, true, false, false));
        EXPECT_TRUE(result.test->RandomVariants);
    }
}

TEST_F(Samples, QtiItemsTheModelCannotTakeAreRefusedWithAReason) {
    struct Case {
        const char* name;
        const char* reason;
    };
    // Each reason is a piece of the Skipped message expected for that file. Images here cost the
    // whole item, while the picture beside the text in the QTI reader tests costs just a warning.
    for (const Case& c : {Case{"qti21/choice_multiple_chocolade.xml", "правильные"},
                          Case{"qti21/onyx_Choicemultiple_2014410822.xml", "Windows-1251"},
                          Case{"qti21/onyx_Choicesingle_853928446.xml", "изображения"},
                          Case{"qti21/qcyril2gV2.xml", "255"}}) {
        SCOPED_TRACE(c.name);
        const ImportResult result = importSample(ExchangeFormat::Qti, c.name);
        EXPECT_FALSE(result.test);
        EXPECT_THAT(messagesOf(result.messages, ExchangeMessageKind::Skipped, c.reason), SizeIs(1));
    }
}

TEST_F(Samples, QtiPackageWithItsTestTitle) {
    const ImportResult result =
        importSample(ExchangeFormat::Qti, "qti21/minimal_qti_2.1_sample.zip");
    ASSERT_TRUE(result.test) << result.failure;
    EXPECT_EQ(result.test->Title, "example_pool_from_test_maker");
    // Checked before the questions are read, as the lines below ask for numbers 1 and 2.
    ASSERT_EQ(result.test->UnitCount, 2);
    EXPECT_THAT(questionOf(*result.test, 1).right, ElementsAre(true, false, false));
    EXPECT_THAT(questionOf(*result.test, 2).right, ElementsAre(true, true, true, false, false));
    // Every choice is fixed in its place, so the variants keep their order.
    EXPECT_FALSE(result.test->RandomVariants);
}

} // namespace
