#include "testRun.h"

#include <algorithm>
#include <array>
#include <cstddef>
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

// For i = 0 .. count - 1, draws j over the whole range and swaps the contents of items i and j.
// On millions of items each swap would wait for two reads from memory, the pointer to the item
// drawn and then the item. The draws are therefore made `ahead` steps early, in the same order,
// and the pointer and then the item fetched meanwhile.
template <typename Item>
void shuffleContents(std::vector<std::unique_ptr<Item>>& items, std::int32_t count,
                     const UniformDraw& draw) {
    const auto size = static_cast<std::size_t>(count);
    constexpr std::size_t ahead = 16;
    std::array<std::size_t, ahead> drawn{};
    const auto drawFor = [&](std::size_t step) {
        std::size_t& j = drawn[step % ahead];
        j = static_cast<std::size_t>(draw(count));
        prefetch(&items[j]);
    };
    for (std::size_t i = 0; i < std::min(ahead, size); ++i)
        drawFor(i);
    for (std::size_t i = 0; i < size; ++i) {
        const std::size_t j = drawn[i % ahead];
        if (i + ahead < size)
            drawFor(i + ahead);
        if (i + ahead / 2 < size)
            prefetch(items[drawn[(i + ahead / 2) % ahead]].get());
        swapContents(*items[i], *items[j]);
    }
}

} // namespace

void ShuffleTest(clsTestCase& test, const UniformDraw& draw) {
    if (test.RandomUnits)
        shuffleContents(test.Units, test.UnitCount, draw);
    if (test.RandomVariants) {
        for (std::int32_t i = 0; i < test.UnitCount; ++i) {
            clsTestUnit& unit = *test.Units[static_cast<std::size_t>(i)];
            shuffleContents(unit.Variants, unit.VariantCount, draw);
        }
    }
}

std::int32_t CountRightAnswers(const clsTestCase& test) {
    return static_cast<std::int32_t>(
        std::count_if(test.Units.begin(), test.Units.begin() + test.UnitCount,
                      [](const auto& unit) { return unit->IsRight(); }));
}
