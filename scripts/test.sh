#!/bin/sh
# Installs what is missing, builds everything and runs every test: first the
# normal build, then the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the document-thread tests under
# ThreadSanitizer. Exits non-zero when anything fails.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)

# run_suite DIR [cmake options...]: configures, builds and runs every test.
# With SUITE_TARGET and SUITE_LABEL set, only that target is built and only
# the tests with that CTest label are run.
run_suite() {
    dir=$1
    shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORVI_WERROR=ON "$@"
    if [ -n "${SUITE_TARGET:-}" ]; then
        cmake --build "$dir" -j "$jobs" --target "$SUITE_TARGET"
        ctest --test-dir "$dir" --output-on-failure -j "$jobs" -L "$SUITE_LABEL"
    else
        cmake --build "$dir" -j "$jobs"
        ctest --test-dir "$dir" --output-on-failure -j "$jobs"
    fi
}

run_suite build
if [ "${SORVI_SKIP_SANITIZERS:-0}" != "1" ]; then
    run_suite build-asan -DSORVI_SANITIZE=address -DSORVI_BUILD_BENCHMARKS=OFF
    # The tests that run document threads (label "threads"), once more under
    # ThreadSanitizer.
    SUITE_TARGET=shell_tests
    SUITE_LABEL=threads
    run_suite build-tsan -DSORVI_SANITIZE=thread -DSORVI_BUILD_BENCHMARKS=OFF
    SUITE_TARGET=
fi
echo "All tests passed."
