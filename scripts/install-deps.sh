#!/bin/sh
# Installs the Debian packages that building, running and testing need.
# Safe to run again: packages already present are left alone.
set -eu

PACKAGES="cmake g++ make ninja-build lld pkg-config qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-translations-l10n libsodium-dev libgtest-dev libgmock-dev \
libbenchmark-dev libhpdf-dev fonts-ipafont-gothic fonts-ipafont-mincho xdg-utils poppler-utils poppler-data qpdf mupdf-tools ghostscript \
xvfb xauth xdotool x11-xserver-utils imagemagick clang-format"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -z "$missing" ]; then
    echo "All build and run dependencies are installed."
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
else
    SUDO="sudo"
fi

echo "Installing:$missing"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
# shellcheck disable=SC2086
$SUDO apt-get install -y -q --no-install-recommends $missing
