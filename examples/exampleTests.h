#pragma once

class clsTestCase;

// The sample tests in this folder, built with the model itself so that the files are exactly
// what the editor would save.
struct ExampleTest {
    const char* fileName;
    void (*build)(clsTestCase& test);
};

// Both random options off: questions and variants come in this order.
void buildGeografiya(clsTestCase& test);
// Both random options on.
void buildArifmetika(clsTestCase& test);

inline constexpr ExampleTest kExampleTests[] = {
    {"geografiya.orvik", buildGeografiya},
    {"arifmetika.orvik", buildArifmetika},
};
