// Writes the sample tests into the folder given as the argument (the repository's examples/).

#include "exampleTests.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <folder>\n";
        return 2;
    }
    for (const ExampleTest& example : kExampleTests) {
        const std::string path = std::string(argv[1]) + "/" + example.fileName;
        if (!saveTest(example.data(), path)) {
            std::cerr << "cannot write " << path << '\n';
            return 1;
        }
        std::cout << "wrote " << path << '\n';
    }
    return 0;
}
