#pragma once

#include "testData.h"

// The sample tests in this folder, saved with the model itself so that the files are exactly
// what the editor would save.
struct ExampleTest {
    const char* fileName;
    TestData (*data)();
};

// Both random options off: questions and variants come in this order.
TestData geografiya();
// Both random options on.
TestData arifmetika();

inline constexpr ExampleTest kExampleTests[] = {
    {"geografiya.orvik", geografiya},
    {"arifmetika.orvik", arifmetika},
};
