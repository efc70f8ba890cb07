// libFuzzer target: any bytes imported in one format, ORVIK_FUZZ_FORMAT (an ExchangeFormat
// name), given by the build.

#include "exchangeImportCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string problem =
        exchangeImportProblem(ExchangeFormat::ORVIK_FUZZ_FORMAT,
                              std::string_view(reinterpret_cast<const char*>(data), size));
    if (!problem.empty()) {
        std::fprintf(stderr, "import check failed: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
