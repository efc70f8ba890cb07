#!/usr/bin/env bash
# Installs the Debian packages the project needs that are missing, through sudo when not root.
# On a system without apt it lists the packages and stops.
set -euo pipefail

packages=(
    cmake make g++ clang libclang-rt-14-dev llvm
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    libxml2-dev libzip-dev zlib1g-dev libxlsxwriter-dev pkg-config
    qt6-base-dev qt6-svg-dev qt6-translations-l10n libgl-dev libqt6printsupport6 poppler-utils
    fonts-liberation fontconfig
    xvfb x11-xkb-utils xdotool xclip x11-apps imagemagick dbus-daemon at-spi2-core python3-pyatspi
    librsvg2-bin desktop-file-utils appstream shared-mime-info libxml2-utils libglib2.0-bin
    dpkg-dev file lintian x11-utils
    hyperfine time python3
    postgresql-15 libqt6sql6-psql
    g++-mingw-w64-x86-64-posix wine wine64
)

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
    echo "This is not a Debian system: install these packages (or their equivalents) yourself:" >&2
    printf '  %s\n' "${packages[@]}" >&2
    exit 1
fi

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [ "$status" = "installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
