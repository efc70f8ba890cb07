#include "mainUnit.h"
#include "testData.h"

#include <iostream>

// describe_test_file <file.orvik>: prints a test file as the model reads it, one line per item,
// for the end-to-end tests to compare with what they entered.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: describe_test_file <file.orvik>\n";
        return 2;
    }
    clsTestCase test;
    test.Clear();
    test.FileName = argv[1];
    if (!test.LoadFromFile()) {
        std::cerr << "cannot read " << test.FileName << " as a test file\n";
        return 1;
    }
    std::cout << describeTest(test);
    return 0;
}
