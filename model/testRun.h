#pragma once

#include "mainUnit.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// Draws uniformly from 0 to bound - 1 (bound > 0).
using UniformDraw = std::function<std::int32_t(std::int32_t bound)>;

// Where each question and variant on screen stands in the test file (0-based), kept beside the
// test while the runner reorders it in place. A few bytes a question and a variant, whatever
// their number: a test file can hold millions of them.
struct ShownOrder {
    std::vector<std::int32_t> questions; // file position of the question shown at i

    // The file position of variant k of the question shown at i.
    std::int32_t variant(std::size_t shown, std::size_t k) const {
        return variants[firstVariant[shown] + k];
    }

    // The variants' positions of every question, one run per question laid out in file order; a
    // question shown elsewhere takes the start of its run along, the run stays where it is.
    std::vector<std::int32_t> variants;
    std::vector<std::size_t> firstVariant; // where the run of the question shown at i starts
};

// The order of the file: every question and variant where the file has it.
ShownOrder fileOrder(const clsTestCase& test);

// The questions, then each question's variants, in random order as the test's options ask.
// Every step draws over the whole range, the position itself included, and swaps the two
// elements' contents in place; the variants move with their question and are then shuffled
// inside it. A test without the options draws nothing.
// With an order of the test as it stands, the order follows every swap.
void ShuffleTest(clsTestCase& test, const UniformDraw& draw, ShownOrder* order = nullptr);

// The questions whose ticks match their right answers exactly.
std::int32_t CountRightAnswers(const clsTestCase& test);
