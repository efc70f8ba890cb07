#pragma once

#include "mainUnit.h"

#include <cstdint>
#include <functional>

// Draws uniformly from 0 to bound - 1 (bound > 0).
using UniformDraw = std::function<std::int32_t(std::int32_t bound)>;

// The questions, then each question's variants, in random order as the test's options ask.
// Every step draws over the whole range, the position itself included, and swaps the two
// elements' contents in place; the variants move with their question and are then shuffled
// inside it. A test without the options draws nothing.
void ShuffleTest(clsTestCase& test, const UniformDraw& draw);

// The questions whose ticks match their right answers exactly.
std::int32_t CountRightAnswers(const clsTestCase& test);
