#!/usr/bin/env bash
# check-desktop-entries.sh <runner entry> <editor entry>: each entry passes desktop-file-validate
# without a single error, warning or hint, starts its program with the file it is given
# (Exec=<program> %f) and names the test-file type. The runner is the type's default handler:
# first in the desktop database that update-desktop-database writes (GLib-based desktops take the
# first there, and it sorts by desktop ID), and of higher InitialPreference (KDE, LXQt).
set -euo pipefail
runner=$1
editor=$2
type=application/x-orvik-test

status=0
for entry in "$runner" "$editor"; do
    report=$(desktop-file-validate "$entry" 2>&1) || true
    if [ -n "$report" ]; then
        echo "$report"
        status=1
    fi
    program=$(sed -n 's/^TryExec=//p' "$entry")
    exec_line=$(sed -n 's/^Exec=//p' "$entry")
    if [ "$exec_line" != "$program %f" ]; then
        echo "$entry: Exec must be '$program %f', not '$exec_line'"
        status=1
    fi
    if [ "$(sed -n 's/^MimeType=//p' "$entry")" != "$type;" ]; then
        echo "$entry: MimeType must be '$type;'"
        status=1
    fi
done

database=$(mktemp -d)
trap 'rm -rf "$database"' EXIT
cp "$runner" "$editor" "$database/"
update-desktop-database "$database"
handlers=$(sed -n "s|^$type=||p" "$database/mimeinfo.cache")
if [ "${handlers%%;*}" != "$(basename "$runner")" ]; then
    echo "the desktop database lists '$handlers' for $type: the runner must come first"
    status=1
fi
preference() { sed -n 's/^InitialPreference=//p' "$1"; }
if ! [ "$(preference "$runner")" -gt "$(preference "$editor")" ]; then
    echo "the runner's InitialPreference must be above the editor's"
    status=1
fi

[ "$status" -eq 0 ] && echo "desktop entries valid, the runner the default handler: $*"
exit "$status"
