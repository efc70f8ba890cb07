# Shared checks of the command-line tests (source after xvfb-lib.sh, with a display running).

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# check_wrong_command_lines <program> <application name>: more than one file, or an unknown option, ends the
# program at once with status 2 and the usage line on standard error; --version prints the
# version; Qt's own options are taken by Qt, not refused.
check_wrong_command_lines() {
    local program=$1 status output
    for arguments in "a.orvik b.orvik" "--no-such-option" "-x a.orvik"; do
        status=0
        # shellcheck disable=SC2086
        output=$(timeout 20 "$program" $arguments 2>&1 >/dev/null) || status=$?
        [ "$status" -eq 2 ] || fail "'$(basename "$program") $arguments' ended with $status, not 2"
        grep -q "\[файл\]" <<<"$output" || fail "no usage line for '$arguments': $output"
    done
    output=$(timeout 20 "$program" --version) || fail "--version failed"
    [ "$output" = "$2 1.0.0.0" ] ||
        fail "--version printed '$output', not '$2 1.0.0.0'"
    output=$(timeout 20 "$program" -style Fusion --help) || fail "Qt's -style was refused"
    grep -q "\-\-help-all" <<<"$output" || fail "--help printed '$output'"
}

# wait_for_caption <window id> <text>: the window's caption becomes exactly <text> within 20 s.
wait_for_caption() {
    local name=
    for _ in $(seq 1 200); do
        name=$(xdotool getwindowname "$1" 2>/dev/null || true)
        [ "$name" = "$2" ] && return 0
        sleep 0.1
    done
    fail "caption is '$name', expected '$2'"
}
