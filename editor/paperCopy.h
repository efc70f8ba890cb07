#pragma once

#include "mainUnit.h"

#include <string>

// A copy of the test as it goes on paper: the editor's ticks (Checked) become the right answers
// (Right), as saving would make them. The test itself is left as it is.
clsTestCase paperCopy(const clsTestCase& test);

// The mark that tells shuffled copies apart on paper: four hexadecimal digits drawn from the order
// of the texts, so that copies in the same order carry the same mark and copies in different
// orders (almost always) different ones. Empty for a test that is not shuffled.
std::string variantMarkOf(const clsTestCase& paper);

// The test's number as the pages head it: "Тест № 7" for a number that begins with a digit,
// else as stored ("№ 7", "Вариант 3").
std::string printedNumberOf(const clsTestCase& test);
