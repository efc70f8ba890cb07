#!/usr/bin/env bash
# bench-runner-large-files.sh <build dir> [<bench_runner>]: the runner on files of the reader's
# largest size (16 MiB) in each shape of bench/runnerBench.cpp's OpenLargeFile, each case in a
# process of its own under the address-space limit of a school computer (prlimit --as, 1.5 GB):
# the time of an open (or of a step to question 1 and back), the process's peak memory (maximum
# resident set, /usr/bin/time) and that peak against the file's size, and how the process ended.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: bench-runner-large-files.sh <build dir> [<bench_runner>]}
bench=${2:-$build/bench/bench_runner}
limit=${ORVIK_BENCH_MEMORY_LIMIT:-1500000000}
file_size=16777216
out=$(mktemp)
trap 'rm -f "$out"' EXIT

printf '%-36s %-5s %10s %10s %8s %s\n' shape what time "peak MiB" "× file" ended
for shape in 0 1 2 3 4 5; do
    for step in 0 1; do
        status=0
        prlimit --as="$limit" /usr/bin/time -f '%M' -o "$out.rss" "$bench" \
            --benchmark_filter="^OpenLargeFile/shape:$shape/step:$step\$" \
            --benchmark_format=csv >"$out" 2>/dev/null || status=$?
        row=$(grep '^"OpenLargeFile' "$out" || true)
        rss=$(tail -n 1 "$out.rss" 2>/dev/null | grep -E '^[0-9]+$' || echo 0)
        rm -f "$out.rss"
        # name,iterations,real_time,cpu_time,time_unit,bytes_per_second,items_per_second,label,
        # error_occurred,error_message
        label=$(echo "$row" | awk -F, '{print $8}' | tr -d '"')
        time=$(echo "$row" | awk -F, '{ if ($3 != "") printf "%.0f %s", $3, $5 }')
        skipped=$(echo "$row" | awk -F, '{print $10}' | tr -d '"')
        [ -n "$label" ] || label="shape $shape"
        if [ "$status" -ne 0 ]; then
            ended="died (exit $status)"
        elif [ -n "$skipped" ]; then
            ended="$skipped"
            time=-
        else
            ended=ok
        fi
        printf '%-36s %-5s %10s %10s %8s %s\n' "$label" "$([ "$step" = 1 ] && echo step || echo open)" \
            "${time:--}" "$((rss / 1024))" "$(awk -v r="$rss" -v f="$file_size" 'BEGIN { printf "%.1f", r * 1024 / f }')" \
            "$ended"
    done
done
