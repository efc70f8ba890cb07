#!/usr/bin/env bash
# check-lintian.sh <package folder> <accepted tags file>: lintian finds no error in the package,
# and no warning other than those the accepted file lists (one tag a line, # comments).
set -euo pipefail
folder=$1
accepted_file=$2

deb=$(ls "$folder"/*.deb)
# With --fail-on none, a non-zero exit status means that lintian itself failed.
rc=0
report=$(lintian --fail-on none --tag-display-limit 0 --display-info --pedantic "$deb" 2>&1) ||
    rc=$?
echo "$report"
if [ "$rc" -ne 0 ]; then
    echo "lintian did not run (exit status $rc)"
    exit 1
fi

accepted=$(grep -v -e '^#' -e '^[[:space:]]*$' "$accepted_file" || true)
failing=$(echo "$report" | grep -E '^[EW]: ' || true)
for tag in $accepted; do
    failing=$(echo "$failing" | grep -v -E "^W: [^ ]+: $tag( |$)" || true)
done
if [ -n "$failing" ]; then
    echo
    echo "lintian errors or warnings not accepted:"
    echo "$failing"
    exit 1
fi
echo "lintian: no errors, no unaccepted warnings"
