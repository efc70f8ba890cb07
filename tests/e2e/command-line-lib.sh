# shellcheck shell=bash
# Checks shared by the command-line tests; source after xvfb-lib.sh, with the X server started.

# check_wrong_command_lines <program> <application name>: more than one file, or an unknown
# option, ends the program at once with status 2 and the usage line on standard error; --version
# prints the name and 1.0.0.0; Qt's own options are taken by Qt, not refused.
check_wrong_command_lines() {
    local program=$1 name=$2 status output arguments
    for arguments in "a.orvik b.orvik" "--no-such-option" "-x a.orvik"; do
        status=0
        # shellcheck disable=SC2086
        output=$(timeout "$E2E_TIMEOUT" "$program" $arguments 2>&1 >/dev/null) || status=$?
        [ "$status" -eq 2 ] || fail "'$(basename "$program") $arguments' ended with $status, not 2"
        grep -qF "[файл]" <<<"$output" || fail "no usage line for '$arguments': $output"
    done
    output=$(timeout "$E2E_TIMEOUT" "$program" --version) || fail "--version failed"
    [ "$output" = "$name 1.0.0.0" ] || fail "--version printed '$output', not '$name 1.0.0.0'"
    output=$(timeout "$E2E_TIMEOUT" "$program" -style Fusion --help) || fail "Qt's -style refused"
    grep -qF -- "--help-all" <<<"$output" || fail "--help printed '$output'"
    # A terminal without a display (over SSH, say) gets the text too.
    output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout "$E2E_TIMEOUT" \
        "$program" --version 2>/dev/null) || fail "--version without a display failed"
    [ "$output" = "$name 1.0.0.0" ] || fail "--version without a display printed '$output'"
    output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout "$E2E_TIMEOUT" \
        "$program" --help 2>/dev/null) || fail "--help without a display failed"
    grep -qF -- "--help-all" <<<"$output" || fail "--help without a display printed '$output'"
}
