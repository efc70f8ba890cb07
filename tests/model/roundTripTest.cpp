// Saving a test and loading it back gives the same test, for random tests from fixed seeds.

#include "cp1251.h"
#include "mainUnit.h"
#include "modelTestSupport.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// All draws come from one engine, and braced lists are evaluated left to right, so a seed fixes
// the whole sequence of tests. Adding, removing or reordering a draw changes every test after it.
class RandomTests {
public:
    explicit RandomTests(std::uint32_t seed) : engine(seed) {}

    // Any Windows-1251 character (NUL, CR, LF and the byte without a letter included), with the
    // empty text and the longest one often enough to matter.
    std::string text() {
        std::size_t length = 0;
        // One text in six is empty and one in six has 255 bytes; the other four cases give 0 to 39
        // bytes.
        switch (below(6)) {
        case 0:
            length = 0;
            break;
        case 1:
            length = 255;
            break;
        default:
            length = below(40);
        }
        std::string bytes;
        for (std::size_t i = 0; i < length; ++i) {
            // A third of the bytes are CR or LF, picked by index from the two-character literal;
            // the rest are spread evenly over all 256 values.
            bytes += below(3) == 0 ? "\r\n"[below(2)] : static_cast<char>(below(256));
        }
        return cp1251ToUtf8(bytes);
    }

    TestData test() {
        TestData data{.number = text(),
                      .title = text(),
                      .randomUnits = below(2) == 1,
                      .randomVariants = below(2) == 1,
                      .questions = {}};
        const std::size_t questions = below(9);
        for (std::size_t k = 0; k < questions; ++k) {
            QuestionData& question = data.questions.emplace_back(QuestionData{text(), {}});
            const std::size_t variants = below(7);
            for (std::size_t j = 0; j < variants; ++j) {
                question.variants.push_back({text(), below(2) == 1});
            }
        }
        return data;
    }

private:
    std::size_t below(std::size_t count) {
        // The distribution includes both ends, hence count - 1: below(2) gives 0 or 1. A count of
        // 0 would wrap round to the largest value.
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(engine);
    }

    std::mt19937 engine;
};

TEST(TestFileRoundTrip, RandomTestsComeBackAsTheyWereSaved) {
    ScratchFolder folder;
    const std::uint32_t seeds[] = {1, 2, 3, 42, 1251, 20260101, 987654321};
    for (const std::uint32_t seed : seeds) {
        std::cout << "round trip seed " << seed << '\n';
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        RandomTests random(seed);
        for (int round = 0; round < 30; ++round) {
            // Both tests are new in each round because loading appends questions to those a test
            // already has. The file name stays the same, so later rounds save over an existing
            // file.
            clsTestCase saved;
            fillTest(saved, random.test());
            saved.FileName = folder.path("тест.orvik");
            ASSERT_TRUE(saved.SaveToFile()) << "round " << round;

            clsTestCase loaded;
            loaded.FileName = saved.FileName;
            ASSERT_TRUE(loaded.LoadFromFile()) << "round " << round;
            ASSERT_EQ(describeTest(loaded), describeTest(saved)) << "round " << round;
        }
    }
}

} // namespace
