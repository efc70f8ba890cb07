#!/usr/bin/env bash
# check-contents.sh <package folder> <expected contents> <expected depends> <version> <changelog>:
# the package holds exactly the files the contents list names (no more, no fewer), all owned by
# root, the programs executable; its control fields are the project's; it depends on exactly the
# packages the depends list names; and the Debian changelog's newest entry is this version.
set -euo pipefail
folder=$1
expected_contents=$2
expected_depends=$3
version=$4
changelog=$5

deb=$(ls "$folder"/*.deb)
listing=$(dpkg-deb -c "$deb")
echo "$listing"
status=0

without_comments() { grep -v -e '^#' -e '^[[:space:]]*$' "$1" | sort; }

actual_files=$(echo "$listing" | awk '{ print substr($0, index($0, $6)) }' | sed 's|^\./|/|' |
    grep -v '/$' | sort)
if ! difference=$(diff <(without_comments "$expected_contents") <(echo "$actual_files")); then
    echo
    echo "package contents differ from $expected_contents (< missing, > not listed):"
    echo "$difference"
    status=1
fi

not_root=$(echo "$listing" | awk '$2 != "root/root"')
if [ -n "$not_root" ]; then
    echo "entries not owned by root:"
    echo "$not_root"
    status=1
fi
not_executable=$(echo "$listing" | awk '$6 ~ /^\.\/usr\/bin\/[^/]+$/ && $1 != "-rwxr-xr-x"')
if [ -n "$not_executable" ]; then
    echo "programs not installed as -rwxr-xr-x:"
    echo "$not_executable"
    status=1
fi

field() { dpkg-deb -f "$deb" "$1"; }
package_version="$version-1"
expect_field() {
    if [ "$(field "$1")" != "$2" ]; then
        echo "control field $1 is '$(field "$1")', expected '$2'"
        status=1
    fi
}
expect_field Package orvik
expect_field Version "$package_version"
expect_field Section education
expect_field Architecture "$(dpkg --print-architecture)"
if [ -z "$(field Maintainer)" ]; then
    echo "control field Maintainer is empty"
    status=1
fi

# Package names only: the versions come from dpkg-shlibdeps and follow the build machine.
actual_depends=$(field Depends | tr ',' '\n' | sed -e 's/(.*)//' -e 's/[[:space:]]//g' |
    grep -v '^$' | sort -u)
if ! difference=$(diff <(without_comments "$expected_depends") <(echo "$actual_depends")); then
    echo "Depends ($(field Depends)) differs from $expected_depends (< missing, > not listed):"
    echo "$difference"
    status=1
fi

changelog_version=$(dpkg-parsechangelog -l "$changelog" -S Version)
if [ "$changelog_version" != "$package_version" ]; then
    echo "the newest entry of $changelog is $changelog_version, the package is $package_version"
    status=1
fi

[ "$status" -eq 0 ] && echo "package contents, control fields and dependencies as expected"
exit "$status"
