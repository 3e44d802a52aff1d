#!/bin/bash
# Writes apps/sorvimax/hot-code.order: the functions of the program that run
# from its start to the rows of an estimate shown, one linker symbol a line.
# The build links them first and side by side in the program's code
# (cmake/SorviHotCode.cmake), so that starting the program and opening an
# estimate read a few hundred kilobytes of its code rather than nearly all
# of it: the system maps a file's pages in runs of 64 KiB around each one
# touched, so functions spread over the whole program made nearly all of it
# resident.
#
#   scripts/hot-code-order.sh <build folder> <estimate>
#
# The build folder is an optimised build as shipped (the default
# RelWithDebInfo); the estimate a large one of the kind users open (the
# 30,000-row file estimate_file_bench_5 writes with SORVI_BENCH_ESTIMATE set).
# Needs valgrind (callgrind) and Xvfb. Run it again when the start-up or the
# loading of an estimate changed much: a function missing from the list
# still works, it only lies among the others.
set -euo pipefail
export LC_ALL=C
build=$(cd "${1:?build folder}" && pwd)
estimate=$(realpath "${2:?estimate file}")
root=$(cd "$(dirname "$0")/.." && pwd)
program="$build/apps/sorvimax/sorvimax"
for tool in valgrind Xvfb nm; do
    command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done
[ -x "$program" ] || { echo "no program at $program" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/config" "$scratch/share" "$scratch/run"
chmod 700 "$scratch/run"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 1 300); do
    [ -s "$scratch/display" ] && break
    sleep 0.1
done

# The program under callgrind until its estimate's screen has painted, then
# asked to end.
DISPLAY=":$(cat "$scratch/display")" QT_QPA_PLATFORM=xcb XDG_CACHE_HOME="$scratch/cache" \
    SORVIMAX_HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/share" \
    XDG_RUNTIME_DIR="$scratch/run" SORVIMAX_TEST_LOG="$scratch/events.log" \
    valgrind --tool=callgrind --demangle=no --compress-strings=no \
    --callgrind-out-file="$scratch/callgrind.out" "$program" "$estimate" 2>"$scratch/valgrind.txt" &
runner=$!
shown=0
for _ in $(seq 1 3000); do
    if grep -q '^screen painted ' "$scratch/events.log" 2>/dev/null; then
        shown=1
        break
    fi
    kill -0 "$runner" 2>/dev/null || break
    sleep 0.1
done
kill -TERM "$runner" 2>/dev/null || true
wait "$runner" || true
kill "$xvfb" 2>/dev/null || true
[ "$shown" = 1 ] || { cat "$scratch/valgrind.txt" >&2; echo "the estimate's rows were never shown" >&2; exit 1; }

# The functions callgrind saw run in the program itself, kept when the
# program defines them as functions (not the libraries' ones it calls).
# Those of the list already there stay while the program has them: under
# callgrind the program runs slowly, and whether the estimate is read while
# the splash shows or only after it varies from run to run; each run sees
# only its own way.
out="$root/apps/sorvimax/hot-code.order"
awk -v prog="$program" '
    /^ob=/ { ob = substr($0, 4) }
    /^fn=/ { if (ob == prog) print substr($0, 4) }
' "$scratch/callgrind.out" >"$scratch/ran.txt"
[ ! -f "$out" ] || cat "$out" >>"$scratch/ran.txt"
sort -u -o "$scratch/ran.txt" "$scratch/ran.txt"
nm --defined-only "$program" | awk '$2 ~ /^[tTwW]$/ { print $3 }' | sort -u >"$scratch/functions.txt"
comm -12 "$scratch/ran.txt" "$scratch/functions.txt" >"$out.tmp"
mv "$out.tmp" "$out"
echo "$(wc -l <"$out") functions in $out"
