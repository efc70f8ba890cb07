#!/usr/bin/env bash
# run-installed-e2e.sh <installed root> <screenshot folder> [<describe_test_file>]: reruns the
# programs' end-to-end tests against the copies under <installed root>/usr/bin (the unpacked
# package), so that a resource, plugin or translation missing from the installed layout fails
# them. The checker of saved test files, a build-tree tool, is handed on to the editor's test.
set -euo pipefail
root=$1
screenshots=$2
checker=${3:-}
e2e=$(cd "$(dirname "$0")/../e2e" && pwd)
viewer="$root/usr/bin/OrvikViewer"
constructor="$root/usr/bin/OrvikConstructor"

for program in "$viewer" "$constructor"; do
    if ! [ -x "$program" ]; then
        echo "$program is not installed" >&2
        exit 1
    fi
done

# Nothing may point the installed programs back at a build tree.
unset LD_LIBRARY_PATH QT_PLUGIN_PATH QT_QPA_PLATFORM_PLUGIN_PATH

ran=0
for script in "$e2e"/runner-*.sh; do
    [ -f "$script" ] || continue
    echo "== $(basename "$script") against $viewer"
    # The results server's story needs a server of its own; without PostgreSQL it is skipped.
    with_server=()
    case $script in *-server-e2e.sh) with_server=("$e2e/../server/with-server.sh") ;; esac
    status=0
    "${with_server[@]}" bash "$script" "$viewer" "$screenshots/$(basename "$script" .sh)" ||
        status=$?
    if [ "$status" -eq 77 ]; then
        continue
    fi
    [ "$status" -eq 0 ] || exit "$status"
    ran=$((ran + 1))
done
for script in "$e2e"/editor-*.sh; do
    [ -f "$script" ] || continue
    echo "== $(basename "$script") against $constructor"
    bash "$script" "$constructor" "$viewer" "$screenshots/$(basename "$script" .sh)" \
        ${checker:+"$checker"}
    ran=$((ran + 1))
done
if [ "$ran" -lt 2 ]; then
    echo "expected the runner's and the editor's end-to-end scripts in $e2e, ran $ran" >&2
    exit 1
fi
echo "$ran end-to-end scripts passed against the installed programs"
