#!/usr/bin/env bash
# build-package.sh <CPackConfig.cmake> <folder>: builds the Debian package from an already built
# tree into <folder> (emptied first) and unpacks it into <folder>/root, as dpkg would install it.
set -euo pipefail
config=$1
folder=$2

rm -rf "$folder"
mkdir -p "$folder"
cpack --config "$config" -G DEB -B "$folder"
debs=("$folder"/*.deb)
if [ ${#debs[@]} -ne 1 ] || ! [ -f "${debs[0]}" ]; then
    echo "expected exactly one package in $folder, found: ${debs[*]}" >&2
    exit 1
fi
dpkg-deb -x "${debs[0]}" "$folder/root"
echo "built and unpacked ${debs[0]}"
