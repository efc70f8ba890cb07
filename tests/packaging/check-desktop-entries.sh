#!/usr/bin/env bash
# check-desktop-entries.sh <entry.desktop>...: each entry passes desktop-file-validate without
# a single error, warning or hint, and starts its program without a file argument, since
# neither program takes one.
set -euo pipefail

status=0
for entry in "$@"; do
    report=$(desktop-file-validate "$entry" 2>&1) || true
    if [ -n "$report" ]; then
        echo "$report"
        status=1
    fi
    exec_line=$(sed -n 's/^Exec=//p' "$entry")
    if [[ -z "$exec_line" || "$exec_line" == *%* || "$exec_line" == *" "* ]]; then
        echo "$entry: Exec must be the bare program name, not '$exec_line'"
        status=1
    fi
    if grep -q '^MimeType=' "$entry"; then
        echo "$entry: declares MIME types it cannot open (the programs take no file argument)"
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "desktop entries valid: $*"
exit "$status"
