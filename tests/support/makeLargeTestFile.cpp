// make_large_test_file empty|two-variants FILE: writes one of the largest accepted test files,
// for measuring the programs on it (/usr/bin/time -v, prlimit).

#include "largeTestFiles.h"

#include <cstdio>
#include <fstream>
#include <string_view>

int main(int argc, char** argv) {
    const std::string_view shape = argc == 3 ? argv[1] : "";
    if (shape != "empty" && shape != "two-variants") {
        std::fputs("usage: make_large_test_file empty|two-variants FILE\n", stderr);
        return 2;
    }
    const LargeTestFile file = shape == "empty" ? emptyQuestionsFile() : twoLetterVariantsFile();
    std::ofstream out(argv[2], std::ios::binary);
    out << file.bytes;
    if (!out.flush()) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%zu questions, %zu bytes\n", file.questions, file.bytes.size());
    return 0;
}
