// Writes the sample tests into the folder given as the argument (the repository's examples/).

#include "exampleTests.h"
#include "mainUnit.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <folder>\n";
        return 2;
    }
    for (const ExampleTest& example : kExampleTests) {
        clsTestCase test;
        example.build(test);
        test.FileName = std::string(argv[1]) + "/" + example.fileName;
        if (!test.SaveToFile()) {
            std::cerr << "cannot write " << test.FileName << '\n';
            return 1;
        }
        std::cout << "wrote " << test.FileName << '\n';
    }
    return 0;
}
