#!/usr/bin/env bash
# Builds and runs every suite: the readers' fuzz targets for a bounded time each, the tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, the model's tests built for Windows and run
# under Wine, a Release (-O3) build with warnings as errors (compiled only: some warnings come from
# the optimizer alone), then the normal build's tests (last, so the run ends with CTest's summary
# line).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)
fuzz_seconds=${ORVIK_FUZZ_SECONDS:-60}

echo "== fuzz: the test-file reader for ${fuzz_seconds} s"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
scripts/fuzz.sh build/fuzz "$fuzz_seconds"
import_seconds=${ORVIK_IMPORT_FUZZ_SECONDS:-15}
for format in gift aiken moodlexml qti; do
    echo "== fuzz: the $format import for ${import_seconds} s"
    scripts/fuzz.sh build/fuzz "$import_seconds" "orvik_fuzz_import_$format" \
        "fuzz/exchange-corpus/$format"
done

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --preset asan -j "$jobs"

echo "== the model's tests for Windows (mingw-w64), under Wine"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
# A Wine configuration of its own, made afresh and removed afterwards; no .NET or browser add-ons.
wine_scratch=$(mktemp -d)
trap 'rm -rf "$wine_scratch"' EXIT
(
    export WINEPREFIX="$wine_scratch/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    "$(command -v wine64 || echo /usr/lib/wine/wine64)" wineboot --init >/dev/null 2>&1
    status=0
    ctest --preset windows -j "$jobs" || status=$?
    wineserver -k 2>/dev/null || true
    exit "$status"
)

echo "== Release build (-O3), warnings as errors"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"

echo "== tests"
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$jobs"
ctest --preset dev -j "$jobs"
