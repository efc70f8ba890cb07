#include "hostileTestFiles.h"

#include <cstdio>
#include <fstream>
#include <iostream>

// Writes a test file of the most the reader accepts in one of the costly shapes:
// make_hostile_test_file <a|b|b2|d|e> <path>.
int main(int argc, char** argv) {
    HostileShape shape{};
    if (argc != 3 || !hostileShapeNamed(argv[1], shape)) {
        std::cerr << "usage: make_hostile_test_file <a|b|b2|d|e> <path>\n";
        return 2;
    }
    const std::string bytes = hostileTestFile(shape);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::cerr << "cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
