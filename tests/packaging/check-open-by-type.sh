#!/usr/bin/env bash
# check-open-by-type.sh <installed root>: opens a test file through its type, as a double-click in
# a file manager does (gio open), with the MIME and desktop databases built from what the package
# installs in a scratch data folder, and checks that the installed runner starts with the file's
# test loaded. Also checks what "Open with" offers: both programs, the runner as the default.
set -euo pipefail
root=$1
source "${ORVIK_SOURCE_DIR:?}/tests/e2e/xvfb-lib.sh"
unset LD_LIBRARY_PATH QT_PLUGIN_PATH QT_QPA_PLATFORM_PLUGIN_PATH QT_QPA_PLATFORM

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
runner_pid=
cleanup() {
    if [ -n "$runner_pid" ]; then
        kill "$runner_pid" 2>/dev/null || true
        # gio started it, so it is not this shell's child to wait for.
        for _ in $(seq 1 50); do kill -0 "$runner_pid" 2>/dev/null || break; sleep 0.1; done
    fi
    kill "${XVFB_PID:-}" 2>/dev/null || true
    rm -rf "$scratch"
}
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The databases go into a copy: the unpacked package stays as the package holds it.
mkdir -p "$scratch/share" "$scratch/home" "$scratch/config" "$scratch/files"
cp -r "$root/usr/share/mime" "$root/usr/share/applications" "$scratch/share/"
# Only the scratch folder's types and programs, and no user's or system's own choices.
export XDG_DATA_DIRS="$scratch/share" XDG_DATA_HOME="$scratch/home"
export XDG_CONFIG_HOME="$scratch/config" XDG_CONFIG_DIRS="$scratch/config"
update-mime-database "$scratch/share/mime"
update-desktop-database "$scratch/share/applications"
# The entries start the programs by name (and are hidden when TryExec finds none).
export PATH="$root/usr/bin:$PATH"

type=application/x-orvik-test
cp "${ORVIK_SOURCE_DIR}/examples/geografiya.orvik" "$scratch/files/География 7 класс.orvik"
file="$scratch/files/География 7 класс.orvik"
found=$(gio info -a standard::content-type "$file" | sed -n 's/^ *standard::content-type: //p')
[ "$found" = "$type" ] || fail "the file's type is '$found', not $type"

handlers=$(gio mime "$type")
echo "$handlers"
grep -q "^Default application for .*: OrvikViewer.desktop$" <<<"$handlers" ||
    fail "OrvikViewer is not the default handler"
grep -q "org.orvik.OrvikConstructor.desktop" <<<"$handlers" ||
    fail "OrvikConstructor is not offered"

start_xvfb
# start_xvfb set its own trap: this one ends the server too.
trap cleanup EXIT
gio open "$file"
window=$(wait_for_window '^Orvik - вопрос 0 из 6$' 20) ||
    fail "the runner did not start with the test loaded"
# Qt names the process on its window; the runner also ends with the X server.
runner_pid=$(xdotool getwindowpid "$window" 2>/dev/null || true)
echo "opened through its type: $(xdotool getwindowname "$window") (process ${runner_pid:-unknown})"
