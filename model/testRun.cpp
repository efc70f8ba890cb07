#include "testRun.h"

#include <algorithm>
#include <utility>

namespace {

// The objects themselves never move: their contents change places. Swapping the members touches
// each of the two objects once and copies no text; a copy through a scratch object costs three
// visits of objects spread over the whole test, and the allocation of every text and variant,
// which on a test of millions of questions is most of the time it takes to open it.
void swapContents(clsTestUnit& a, clsTestUnit& b) {
    std::swap(a.Text, b.Text);
    std::swap(a.Variants, b.Variants);
    std::swap(a.VariantCount, b.VariantCount);
}

void swapContents(clsTestVariant& a, clsTestVariant& b) {
    std::swap(a.Text, b.Text);
    std::swap(a.Checked, b.Checked);
    std::swap(a.Right, b.Right);
}

} // namespace

void ShuffleTest(clsTestCase& test, const UniformDraw& draw) {
    if (test.RandomUnits) {
        for (std::int32_t i = 0; i < test.UnitCount; ++i) {
            const std::int32_t j = draw(test.UnitCount);
            swapContents(*test.Units[i], *test.Units[j]);
        }
    }
    if (test.RandomVariants) {
        for (std::int32_t i = 0; i < test.UnitCount; ++i) {
            clsTestUnit& unit = *test.Units[i];
            for (std::int32_t k = 0; k < unit.VariantCount; ++k) {
                const std::int32_t m = draw(unit.VariantCount);
                swapContents(*unit.Variants[k], *unit.Variants[m]);
            }
        }
    }
}

std::int32_t CountRightAnswers(const clsTestCase& test) {
    return static_cast<std::int32_t>(
        std::count_if(test.Units.begin(), test.Units.begin() + test.UnitCount,
                      [](const auto& unit) { return unit->IsRight(); }));
}
