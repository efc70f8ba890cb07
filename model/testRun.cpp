#include "testRun.h"

#include <algorithm>
#include <numeric>
#include <utility>

ShownOrder fileOrder(const clsTestCase& test) {
    ShownOrder order;
    order.questions.resize(static_cast<std::size_t>(test.UnitCount));
    std::iota(order.questions.begin(), order.questions.end(), 0);
    for (std::int32_t i = 0; i < test.UnitCount; ++i) {
        std::vector<std::int32_t>& variants =
            order.variants.emplace_back(static_cast<std::size_t>(test.Units[i]->VariantCount));
        std::iota(variants.begin(), variants.end(), 0);
    }
    return order;
}

void ShuffleTest(clsTestCase& test, const UniformDraw& draw, ShownOrder* order) {
    // The objects themselves never move: their contents are swapped through a scratch copy.
    clsTestUnit scratchUnit;
    clsTestVariant scratchVariant;

    if (test.RandomUnits) {
        for (std::int32_t i = 0; i < test.UnitCount; ++i) {
            const std::int32_t j = draw(test.UnitCount);
            test.Units[j]->CopyTo(scratchUnit);
            test.Units[i]->CopyTo(*test.Units[j]);
            scratchUnit.CopyTo(*test.Units[i]);
            if (order != nullptr) {
                std::swap(order->questions[i], order->questions[j]);
                std::swap(order->variants[i], order->variants[j]);
            }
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
                if (order != nullptr) {
                    std::swap(order->variants[i][k], order->variants[i][m]);
                }
            }
        }
    }
}

std::int32_t CountRightAnswers(const clsTestCase& test) {
    return static_cast<std::int32_t>(
        std::count_if(test.Units.begin(), test.Units.begin() + test.UnitCount,
                      [](const auto& unit) { return unit->IsRight(); }));
}
