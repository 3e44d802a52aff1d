#!/bin/sh
# Installs what is missing, builds everything and starts Sorvimax.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
if [ -x build/apps/sorvimax/sorvimax ]; then
    exec build/apps/sorvimax/sorvimax "$@"
fi
echo "Everything is built. The Sorvimax program itself is not part of the build yet,"
echo "so there is nothing to start; the libraries and tests are in build/."
