// libFuzzer target: any bytes as a test file, read from memory.

#include "testFileCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string problem =
        testFileCheckProblem(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!problem.empty()) {
        std::fprintf(stderr, "test-file check failed: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
