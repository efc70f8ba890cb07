#!/usr/bin/env bash
# Runs a reader's fuzz target for a given time over a scratch copy of its corpus (the committed
# corpus is never written to) and fails when it finds a crash, a leak, undefined behaviour, a hang
# or runaway memory use. Usage: scripts/fuzz.sh <build dir> <seconds> [<target> <corpus>]; without
# the last two, the test-file reader over fuzz/corpus.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -ne 2 ] && [ $# -ne 4 ]; then
    echo "usage: $0 <build dir> <seconds> [<target> <corpus>]" >&2
    exit 2
fi
build_dir=$1
seconds=$2
target="$build_dir/fuzz/${3:-orvik_fuzz_reader}"
corpus=${4:-fuzz/corpus}
if [ ! -x "$target" ]; then
    echo "fuzz.sh: $target is missing; build the fuzz preset first" >&2
    exit 2
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/orvik-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cp -r "$corpus" "$scratch/corpus"
artifacts="$PWD/fuzz/artifacts"
mkdir -p "$artifacts"
before=$(find "$artifacts" -type f | wc -l)

status=0
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} \
    UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    "$target" "$scratch/corpus" \
    -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=512 -timeout=10 \
    -max_len=65536 -artifact_prefix="$artifacts/" -print_final_stats=1 \
    >"$scratch/log" 2>&1 || status=$?
tail -n 15 "$scratch/log"

found=$(find "$artifacts" -type f -newer "$scratch/corpus" | sort)
if [ "$status" -ne 0 ] || [ "$(find "$artifacts" -type f | wc -l)" -gt "$before" ]; then
    echo "fuzz.sh: the reader failed (exit status $status)." >&2
    for file in $found; do
        echo "fuzz.sh: crashing input: $file" >&2
    done
    echo "fuzz.sh: fix the fault, then add the input to $corpus so that the replay test keeps it." >&2
    exit 1
fi
echo "fuzz.sh: no fault found in ${seconds} s; corpus grew from $(ls "$corpus" | wc -l) to $(ls "$scratch/corpus" | wc -l) inputs"
