#!/usr/bin/env bash
# bench-startup.sh <build dir> [<program>...]: times each program's start-up to its shown window
# and exit against the floor (bench/emptyWindow.cpp: the same application set-up and an empty
# main window), in a private X server: wall time with hyperfine, peak memory (maximum resident
# set) with /usr/bin/time -v. By default every <build dir>/bench/*_startup program.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: bench-startup.sh <build dir> [<program>...]}
shift
floor=$build/bench/empty_window_startup
programs=("$@")
if [ ${#programs[@]} -eq 0 ]; then
    for program in "$build"/bench/*_startup; do
        [ "$program" = "$floor" ] || programs+=("$program")
    done
fi
runs=${ORVIK_BENCH_RUNS:-40}

source tests/e2e/xvfb-lib.sh
start_xvfb
echo "Xvfb $(xdpyinfo | sed -n 's/^ *resolution: *//p' | head -n 1); $runs runs each"

commands=(--command-name floor "$floor")
for program in "${programs[@]}"; do
    commands+=(--command-name "$(basename "$program")" "$program")
done
# Wall time from start to exit, and the processor time (user + system) it took, which a busy
# machine disturbs less.
table=$(mktemp)
hyperfine -N --warmup 5 --runs "$runs" --style none --export-csv "$table" "${commands[@]}"
echo "| Command | Wall time, median | mean ± σ | CPU time (user + system), mean | Relative: wall | CPU |"
echo "|:---|---:|---:|---:|---:|---:|"
# CSV columns: command, mean, stddev, median, user, system, min, max (seconds).
awk -F, 'NR == 2 { fw = $4; fc = $5 + $6 }
    NR >= 2 { printf "| `%s` | %.1f ms | %.1f ± %.1f ms | %.1f ms | %.2f | %.2f |\n",
              $1, $4 * 1000, $2 * 1000, $3 * 1000, ($5 + $6) * 1000, $4 / fw, ($5 + $6) / fc }' \
    "$table"
rm -f "$table"

# Median over 11 runs of the maximum resident set, in KiB.
peak_rss() {
    local samples=()
    for _ in $(seq 1 11); do
        samples+=("$(/usr/bin/time -v "$1" 2>&1 >/dev/null |
            sed -n 's/.*Maximum resident set size (kbytes): //p')")
    done
    printf '%s\n' "${samples[@]}" | sort -n | sed -n 6p
}
floor_kib=$(peak_rss "$floor")
echo
echo "| Command | Peak memory (median of 11) | Relative |"
echo "|:---|---:|---:|"
awk -v f="$floor_kib" 'BEGIN { printf "| `floor` | %.1f MiB | 1.00 |\n", f / 1024 }'
for program in "${programs[@]}"; do
    awk -v f="$floor_kib" -v p="$(peak_rss "$program")" -v name="$(basename "$program")" \
        'BEGIN { printf "| `%s` | %.1f MiB | %.2f |\n", name, p / 1024, p / f }'
done
