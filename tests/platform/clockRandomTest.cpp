/*
 * Checks the draws clockSeededDraw returns: each takes a bound and gives integers from 0 up to but
 * not including it, and draws made back to back must yield different sequences.
 */
#include "clockRandom.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

TEST(ClockSeededDraw, CoversTheWholeRangeAndStaysInIt) {
    const UniformDraw draw = clockSeededDraw();
    std::set<std::int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        const std::int32_t value = draw(7);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 7);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(draw(1), 0);
}

TEST(ClockSeededDraw, EveryDrawMadeGetsASeedOfItsOwn) {
    // Made one right after the other, within one tick of a coarse clock.
    auto sequence = [](const UniformDraw& draw) {
        std::vector<std::int32_t> values;
        // Eight values out of a million each make an accidental match between two seeds
        // practically impossible.
        for (int i = 0; i < 8; ++i)
            values.push_back(draw(1'000'000));
        return values;
    };
    const UniformDraw first = clockSeededDraw();
    const UniformDraw second = clockSeededDraw();
    EXPECT_NE(sequence(first), sequence(second));
}

} // namespace
