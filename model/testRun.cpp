#include "testRun.h"

#include <algorithm>

void ShuffleTest(clsTestCase& test, const UniformDraw& draw) {
    // The objects themselves never move: their contents are swapped through a scratch copy.
    clsTestUnit scratchUnit;
    clsTestVariant scratchVariant;

    if (test.RandomUnits) {
        for (std::int32_t i = 0; i < test.UnitCount; ++i) {
            const std::int32_t j = draw(test.UnitCount);
            test.Units[j]->CopyTo(scratchUnit);
            test.Units[i]->CopyTo(*test.Units[j]);
            scratchUnit.CopyTo(*test.Units[i]);
        }
    }
    if (test.RandomVariants) {
        for (std::int32_t i = 0; i < test.UnitCount; ++i) {
            clsTestUnit& unit = *test.Units[i];
            for (std::int32_t k = 0; k < unit.VariantCount; ++k) {
                const std::int32_t m = draw(unit.VariantCount);
                unit.Variants[m]->CopyTo(scratchVariant);
                unit.Variants[k]->CopyTo(*unit.Variants[m]);
                scratchVariant.CopyTo(*unit.Variants[k]);
            }
        }
    }
}

std::int32_t CountRightAnswers(const clsTestCase& test) {
    return static_cast<std::int32_t>(
        std::count_if(test.Units.begin(), test.Units.begin() + test.UnitCount,
                      [](const auto& unit) { return unit->IsRight(); }));
}
