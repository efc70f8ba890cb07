#include "clockRandom.h"

#include <gtest/gtest.h>
#include <set>

TEST(ClockSeededRandom, DrawsCoverTheWholeRangeAndStayInIt) {
    ClockSeededRandom random;
    std::set<std::int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        const std::int32_t value = random.below(7);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 7);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(random.below(1), 0);
}
