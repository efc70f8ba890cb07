#!/usr/bin/env bash
# The editor opening test files of the most the reader accepts, in the shapes that cost the most
# for their size (tests/support/largeTestFiles.h), under a school computer's memory limit: the
# time of each step and the peak memory, against the file's size. Not a test.
# Usage: scripts/bench-editor-large-files.sh [build dir, default build/dev]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build/dev}
limit=${ORVIK_BENCH_MEMORY_LIMIT:-1500000000}
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

"$build_dir/tests/support/write_large_test_files" "$folder" >/dev/null
for file in "$folder"/*.orvik; do
    size=$(stat -c %s "$file")
    echo "== $(basename "$file" .orvik): $size bytes"
    status=0
    /usr/bin/time -f 'peak %M KiB, %e s in all' -o "$folder/time" \
        prlimit --as="$limit" "$build_dir/bench/editor_open_file" "$file" 2>/dev/null ||
        status=$?
    cat "$folder/time"
    peak=$(sed -n 's/^peak \([0-9]*\) KiB.*/\1/p' "$folder/time")
    awk -v p="$peak" -v s="$size" 'BEGIN { printf "peak / file: %.1f\n", p * 1024 / s }'
    [ "$status" -eq 0 ] || echo "exit status $status"
done
