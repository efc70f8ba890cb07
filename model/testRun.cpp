#include "testRun.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <numeric>
#include <utility>

namespace {

// The objects themselves never move: their contents change places. Swapping the members touches
// each of the two objects once and copies no text; a copy through a scratch object costs three
// visits of objects spread over the whole test, and the allocation of every text and variant.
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

// A hint to the processor to bring that memory into its cache; no effect on what runs.
void prefetch(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    static_cast<void>(address);
#endif
}

// For i = 0 .. count - 1, draws j over the whole range and calls swap(i, j). On millions of
// elements each swap would wait for reads from memory: the pointer to the element drawn, then
// the element. The draws are therefore made `ahead` steps early, in the same order:
// fetchPointers(j) is called for a draw as it is made, fetchElement(j) half-way to its swap.
template <typename FetchPointers, typename FetchElement, typename Swap>
void drawAndSwap(std::int32_t count, const UniformDraw& draw, FetchPointers fetchPointers,
                 FetchElement fetchElement, Swap swap) {
    const auto size = static_cast<std::size_t>(count);
    constexpr std::size_t ahead = 16;
    std::array<std::size_t, ahead> drawn{};
    const auto drawFor = [&](std::size_t step) {
        std::size_t& j = drawn[step % ahead];
        j = static_cast<std::size_t>(draw(count));
        fetchPointers(j);
    };
    for (std::size_t i = 0; i < std::min(ahead, size); ++i)
        drawFor(i);
    for (std::size_t i = 0; i < size; ++i) {
        const std::size_t j = drawn[i % ahead];
        if (i + ahead < size)
            drawFor(i + ahead);
        if (i + ahead / 2 < size)
            fetchElement(drawn[(i + ahead / 2) % ahead]);
        swap(i, j);
    }
}

} // namespace

ShownOrder fileOrder(const clsTestCase& test) {
    ShownOrder order;
    const auto questions = static_cast<std::size_t>(test.UnitCount);
    order.questions.resize(questions);
    std::iota(order.questions.begin(), order.questions.end(), 0);
    order.firstVariant.resize(questions);
    std::size_t variants = 0;
    for (std::size_t q = 0; q < questions; ++q) {
        order.firstVariant[q] = variants;
        variants += static_cast<std::size_t>(test.Units[q]->VariantCount);
    }
    order.variants.resize(variants);
    for (std::size_t q = 0; q < questions; ++q) {
        const auto first =
            order.variants.begin() + static_cast<std::ptrdiff_t>(order.firstVariant[q]);
        std::iota(first, first + test.Units[q]->VariantCount, 0);
    }
    return order;
}

void ShuffleTest(clsTestCase& test, const UniformDraw& draw, ShownOrder* order) {
    if (test.RandomUnits) {
        auto& units = test.Units;
        drawAndSwap(
            test.UnitCount, draw,
            [&](std::size_t j) {
                prefetch(&units[j]);
                if (order != nullptr) {
                    prefetch(&order->questions[j]);
                    prefetch(&order->firstVariant[j]);
                }
            },
            [&](std::size_t j) { prefetch(units[j].get()); },
            [&](std::size_t i, std::size_t j) {
                swapContents(*units[i], *units[j]);
                if (order != nullptr) {
                    std::swap(order->questions[i], order->questions[j]);
                    std::swap(order->firstVariant[i], order->firstVariant[j]);
                }
            });
    }
    if (test.RandomVariants) {
        for (std::size_t i = 0; i < static_cast<std::size_t>(test.UnitCount); ++i) {
            auto& variants = test.Units[i]->Variants;
            // The question's run of variant positions in the order, looked up once.
            std::int32_t* positions =
                order != nullptr ? order->variants.data() + order->firstVariant[i] : nullptr;
            drawAndSwap(
                test.Units[i]->VariantCount, draw, [&](std::size_t m) { prefetch(&variants[m]); },
                [&](std::size_t m) { prefetch(variants[m].get()); },
                [&](std::size_t k, std::size_t m) {
                    swapContents(*variants[k], *variants[m]);
                    if (positions != nullptr)
                        std::swap(positions[k], positions[m]);
                });
        }
    }
}

std::int32_t CountRightAnswers(const clsTestCase& test) {
    return static_cast<std::int32_t>(
        std::count_if(test.Units.begin(), test.Units.begin() + test.UnitCount,
                      [](const auto& unit) { return unit->IsRight(); }));
}
