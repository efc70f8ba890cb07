#!/usr/bin/env bash
# check-open-by-type.sh <installed root>: opens a test file through its type, as a double-click in
# a file manager does (gio open), with the MIME and desktop databases built from what the package
# installs in a scratch data folder, and checks that the installed runner starts with the file's
# test loaded. Also checks what "Open with" offers: both programs, the runner as the default.
set -euo pipefail
root=$1
source "$(dirname "$0")/../e2e/xvfb-lib.sh"
unset LD_LIBRARY_PATH QT_PLUGIN_PATH QT_QPA_PLATFORM_PLUGIN_PATH QT_QPA_PLATFORM

make_work_folder
isolate_user_folders
# The databases go into a copy: the unpacked package stays as the package holds it. Only the
# scratch folder's types and programs count, and no user's or system's own choices.
share="$E2E_WORK/share"
mkdir -p "$share" "$E2E_WORK/no-config" "$E2E_WORK/files"
cp -r "$root/usr/share/mime" "$root/usr/share/applications" "$share/"
export XDG_DATA_DIRS="$share" XDG_CONFIG_DIRS="$E2E_WORK/no-config"
update-mime-database "$share/mime"
update-desktop-database "$share/applications"
# The entries start the programs by name (and are hidden when TryExec finds none).
export PATH="$root/usr/bin:$PATH"

type=application/x-orvik-test
file="$E2E_WORK/files/География 7 класс.orvik"
cp "$(dirname "$0")/../../examples/geografiya.orvik" "$file"
found=$(gio info -a standard::content-type "$file" | sed -n 's/^ *standard::content-type: //p')
[ "$found" = "$type" ] || fail "the file's type is '$found', not $type"

handlers=$(gio mime "$type")
echo "$handlers"
grep -q "^Default application for .*: OrvikViewer.desktop$" <<<"$handlers" ||
    fail "OrvikViewer is not the default handler"
grep -q "org.orvik.OrvikConstructor.desktop" <<<"$handlers" || fail "OrvikConstructor is not offered"

start_xvfb
gio open "$file"
window=$(wait_for_window '^Orvik - вопрос 0 из 6$')
# gio started the runner, so it is no child of this shell: its process id is on its window.
runner_pid=$(xdotool getwindowpid "$window")
at_exit kill_quietly "$runner_pid"
echo "opened through its type: $(xdotool getwindowname "$window") (process $runner_pid)"
kill "$runner_pid"
wait_program_ended "$runner_pid"
expect_user_folders_empty
