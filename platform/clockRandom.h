#pragma once

#include <cstdint>
#include <random>

// A pseudo-random generator seeded from the high-resolution clock when it is created; create one
// per shuffle so that every shuffle gets a new seed.
class ClockSeededRandom {
public:
    ClockSeededRandom();

    // Uniform over 0 .. count - 1; count must be positive.
    std::int32_t below(std::int32_t count);

private:
    std::mt19937_64 engine;
};
