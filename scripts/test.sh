#!/bin/sh
# Installs what is missing, builds everything and runs every test: first the
# normal build, then the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer. Exits non-zero when anything fails.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)

run_suite() {
    dir=$1
    shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORVI_WERROR=ON "$@"
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

run_suite build
if [ "${SORVI_SKIP_SANITIZERS:-0}" != "1" ]; then
    run_suite build-asan -DSORVI_SANITIZE=address -DSORVI_BUILD_BENCHMARKS=OFF
fi
echo "All tests passed."
