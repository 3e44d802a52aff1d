#!/bin/sh
# Installs what is missing, checks the formatting of the C++ files, builds
# everything and runs every test: first the normal build without the
# end-to-end journeys, then the same tests and the journeys under
# AddressSanitizer and UndefinedBehaviorSanitizer, then the tests labelled
# "threads" under ThreadSanitizer. SORVI_SKIP_SANITIZERS=1 leaves out the
# sanitizer builds and runs the journeys in the normal build. A phase that fails does not stop the ones after it, so
# that one failure hides no other result; each phase's time and result are
# printed, and a summary at the end. Exits non-zero when anything failed.
#
# SORVI_CI=1 (set by .ci/run) marks a CI run on a fresh clone: its normal
# build keeps line tables only, as nobody steps through those binaries.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
run_start=$(date +%s)

# The phases' results, one line each ("<phase>: <result> in <n> s"), and
# whether any failed.
summary=""
failed=0
# record <phase> <start time> <result>: notes a phase's result and time.
record() {
    line="$1: $3 in $(($(date +%s) - $2)) s"
    echo "== $line"
    summary="$summary
    $line"
    case $3 in passed*) ;; *) failed=1 ;; esac
}

# The committed formatting: every C++ file of the repository as
# .clang-format lays it out (clang-format -i on a file puts it right).
if [ -d .git ] || [ -f .git ]; then
    format_start=$(date +%s)
    if git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror; then
        record formatting "$format_start" passed
    else
        record formatting "$format_start" FAILED
    fi
fi

# Compiler flags of the build type. Full debug information costs about two
# fifths of a test file's compile time (a fifth under the sanitizers); line
# tables (-g1) are enough for the file and line of a failed test, a crash's
# backtrace and a sanitizer's report. The flags are always passed, so that a
# build folder configured once by a CI run gets full debug information again
# from a developer's run.
#
# CI's builds and the sanitizer builds are compiled at -O1, which takes about
# a third less time than -O2: nobody runs those binaries for speed, the
# sanitizers are meant to check -O1 code, and the tests behave the same.
FULL_DEBUG_INFO="-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g -DNDEBUG"
CHECK_ONLY="-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
if [ "${SORVI_CI:-0}" = "1" ]; then
    NORMAL_FLAGS=$CHECK_ONLY
else
    NORMAL_FLAGS=$FULL_DEBUG_INFO
fi

# run_suite DIR [cmake options...]: configures, builds and runs the tests,
# and records the build's and the tests' results and times; a build that
# fails leaves its tests out.
# SUITE_TARGETS (blank-separated) limits the build to those targets and
# SUITE_LABEL the tests to those with that CTest label; SUITE_EXCLUDE skips
# the tests whose labels match that regular expression. With SUITE_LABEL,
# every test program that carries the label must have been built (the build
# folder's test-programs-<label>.txt names them): CTest alone would not list
# the tests of a program left out of SUITE_TARGETS, and so not miss them.
run_suite() {
    dir=$1
    shift
    phase_start=$(date +%s)
    # A new build folder uses Ninja, which keeps both cores busier across
    # targets than make; a folder configured before keeps its generator.
    if [ ! -f "$dir/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then
        set -- -G Ninja "$@"
    fi
    if ! cmake -S . -B "$dir" -DSORVI_WERROR=ON "$@"; then
        record "$dir build" "$phase_start" "FAILED (configure)"
        return 0
    fi
    # shellcheck disable=SC2086
    if ! cmake --build "$dir" -j "$jobs" ${SUITE_TARGETS:+--target $SUITE_TARGETS}; then
        record "$dir build" "$phase_start" FAILED
        return 0
    fi
    if [ -n "${SUITE_LABEL:-}" ]; then
        programs="$dir/test-programs-$SUITE_LABEL.txt"
        missing=""
        if [ -s "$programs" ]; then
            while read -r program; do
                [ -x "$program" ] || missing="$missing $program"
            done <"$programs"
        else
            missing="(no test programs carry the label: $programs)"
        fi
        if [ -n "$missing" ]; then
            echo "test programs of the label $SUITE_LABEL not built:$missing"
            record "$dir build" "$phase_start" "FAILED (test programs missing)"
            return 0
        fi
    fi
    record "$dir build" "$phase_start" passed
    tests_start=$(date +%s)
    set -- --test-dir "$dir" --output-on-failure -j "$jobs"
    [ -n "${SUITE_LABEL:-}" ] && set -- "$@" -L "$SUITE_LABEL"
    [ -n "${SUITE_EXCLUDE:-}" ] && set -- "$@" -LE "$SUITE_EXCLUDE"
    if ctest "$@"; then
        record "$dir tests" "$tests_start" passed
    else
        record "$dir tests" "$tests_start" FAILED
    fi
}

# The normal build is the one scripts/start.sh starts the program from. The
# end-to-end journeys run once: on the AddressSanitizer build's program
# below, or here when the sanitizer builds are left out. Running them on
# both would add two to three minutes on two cores for the same checks.
if [ "${SORVI_SKIP_SANITIZERS:-0}" != "1" ]; then
    SUITE_EXCLUDE='^e2e$'
fi
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo "$NORMAL_FLAGS"
SUITE_EXCLUDE=
if [ "${SORVI_SKIP_SANITIZERS:-0}" != "1" ]; then
    # The libraries, their tests and the fuzz corpora once more under
    # AddressSanitizer and UndefinedBehaviorSanitizer, with the Qt windows
    # and the Qt test program: the hand-over between the windows and the
    # document threads, and the windows' own code. The end-to-end journeys
    # run that build's program, so that printing, the layout designer and
    # the explorer are checked for memory errors and leaks as a person uses
    # them (with longer waits: apps/sorvimax/CMakeLists.txt). Not the
    # outer-project build, which compiles the libraries afresh without
    # sanitizers and so checks nothing new there. The sanitizer builds are
    # CI's own folders: line tables only, -O1.
    SUITE_EXCLUDE='^outer_project$'
    run_suite build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo "$CHECK_ONLY" -DSORVI_SANITIZE=address \
        -DSORVI_BUILD_BENCHMARKS=OFF -DSORVI_BUILD_WINDOWS=ON
    SUITE_EXCLUDE=
    # The tests that run threads (label "threads"), once more under
    # ThreadSanitizer: every test program that carries the label (the print
    # engine's, the screen's, the editor's and the windows' tests).
    SUITE_TARGETS=tests_threads
    SUITE_LABEL=threads
    run_suite build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo "$CHECK_ONLY" -DSORVI_SANITIZE=thread \
        -DSORVI_BUILD_BENCHMARKS=OFF
    SUITE_TARGETS=
    SUITE_LABEL=
fi
echo "== Summary ($(($(date +%s) - run_start)) s in all):$summary"
if [ "$failed" -ne 0 ]; then
    echo "Some tests FAILED (see the summary above)."
    exit 1
fi
echo "All tests passed."
