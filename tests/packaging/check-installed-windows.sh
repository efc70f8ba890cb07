#!/usr/bin/env bash
# check-installed-windows.sh <installed root>: starts each installed program in a private X
# server and checks what the desktop matches against its menu entry: the window's class is the
# entry's StartupWMClass, and the window carries its icon (drawn from the SVG in the program's
# resources, so this fails when Qt's SVG plugins are missing). Starting them writes nothing into
# the user's folders.
set -euo pipefail
root=$1
source "$(dirname "$0")/../e2e/xvfb-lib.sh"
unset LD_LIBRARY_PATH QT_PLUGIN_PATH QT_QPA_PLATFORM_PLUGIN_PATH QT_QPA_PLATFORM

make_work_folder
isolate_user_folders
start_xvfb
status=0
for program in OrvikViewer OrvikConstructor; do
    entry=$(grep -l "^TryExec=$program\$" "$root"/usr/share/applications/*.desktop)
    wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
    "$root/usr/bin/$program" &
    pid=$!
    window=$(wait_for_window '^Orvik') || { kill "$pid"; exit 1; }
    classes=$(xprop -id "$window" WM_CLASS)
    icon=$(xprop -id "$window" -notype 32c _NET_WM_ICON)
    icon=${icon:0:100}
    kill "$pid"
    wait "$pid" 2>/dev/null || true

    echo "$program: $classes"
    if [[ "$classes" != *"= \"$wm_class\","* ]]; then
        echo "$program: the window's class is not StartupWMClass=$wm_class of $entry"
        status=1
    fi
    if [[ "$icon" != *"_NET_WM_ICON = "[1-9]* ]]; then
        echo "$program: the window has no icon ($icon)"
        status=1
    fi
done
[ "$status" -eq 0 ] || exit "$status"
expect_user_folders_empty
echo "both installed programs show their class and icon"
