#include "clockRandom.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <random>

UniformDraw clockSeededDraw() {
    // The count of draws made so far joins the clock, so two draws made within one tick of the
    // clock still get different seeds.
    static std::atomic<std::uint32_t> drawsMade{0};
    const auto ticks = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    std::seed_seq seed{static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32),
                       drawsMade++};
    // Shared, so that copies of the draw go on with one sequence.
    auto engine = std::make_shared<std::mt19937_64>(seed);
    return [engine](std::int32_t bound) {
        return std::uniform_int_distribution<std::int32_t>(0, bound - 1)(*engine);
    };
}
