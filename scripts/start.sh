#!/bin/sh
# Installs what is missing, builds Sorvimax and starts it (arguments are
# passed on: a .qzDat file, or a switch such as -u).
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs" --target sorvimax
exec build/apps/sorvimax/sorvimax "$@"
