#!/usr/bin/env bash
# check-appstream.sh <screenshot folder> <metainfo.xml>...: each file passes
# `appstreamcli validate` (no errors, no warnings; notes of the pedantic kind are not asked for),
# and every screenshot it names is one of the project's own screenshots.
set -euo pipefail
screenshots=$1
shift

status=0
for metainfo in "$@"; do
    if ! appstreamcli validate --no-net --no-color "$metainfo"; then
        status=1
    fi
    urls=$(xmllint --xpath '//screenshot/image/text()' "$metainfo")
    if [ -z "$urls" ]; then
        echo "$metainfo: no screenshot"
        status=1
    fi
    for url in $urls; do
        if ! [ -f "$screenshots/$(basename "$url")" ]; then
            echo "$metainfo: screenshot $url is not in $screenshots"
            status=1
        fi
    done
done
exit "$status"
