#!/usr/bin/env bash
# Builds what is missing and runs every benchmark program, printing its figures. Not a test:
# nothing here passes or fails on speed. Usage: scripts/bench.sh [build dir, default build/dev]
#
# Benchmark programs are the executables bench_* in <build dir>/bench (Google Benchmark); after
# them every scripts/bench-*.sh runs with the build dir as its argument.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build/dev}
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    if [ "$build_dir" = build/dev ]; then
        cmake --preset dev >/dev/null
    else
        cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVIK_BENCH=ON >/dev/null
    fi
fi
if ! grep -q '^ORVIK_BENCH:BOOL=ON' "$build_dir/CMakeCache.txt"; then
    echo "bench.sh: $build_dir is configured with ORVIK_BENCH=OFF" >&2
    exit 2
fi
cmake --build "$build_dir" -j "$(nproc)"

echo "== machine: $(lscpu | sed -n 's/^Model name: *//p' | head -n 1), $(nproc) logical CPUs"
echo "== build: $build_dir ($(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build_dir/CMakeCache.txt"))"
found=0
for program in "$build_dir"/bench/bench_*; do
    [ -x "$program" ] && [ -f "$program" ] || continue
    found=1
    echo "== $(basename "$program")"
    "$program" --benchmark_counters_tabular=true
done
for script in scripts/bench-*.sh; do
    [ -x "$script" ] || continue
    found=1
    echo "== $(basename "$script")"
    "$script" "$build_dir"
done
if [ "$found" -eq 0 ]; then
    echo "bench.sh: no benchmark programs in $build_dir/bench" >&2
    exit 1
fi
