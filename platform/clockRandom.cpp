#include "clockRandom.h"

#include <chrono>

ClockSeededRandom::ClockSeededRandom()
    : engine(static_cast<std::uint64_t>(
          std::chrono::high_resolution_clock::now().time_since_epoch().count())) {}

std::int32_t ClockSeededRandom::below(std::int32_t count) {
    return std::uniform_int_distribution<std::int32_t>(0, count - 1)(engine);
}
