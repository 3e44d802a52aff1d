#!/bin/bash
# The memory harness: the peak resident memory (VmHWM) of the program with
# an estimate named on the command line, taken once the estimate's window
# has painted its rows, against a bare Qt Widgets window once it is mapped.
# Each run has a display of its own (Xvfb) and a fresh home folder; runs
# alternate between the bare window and each program given; the medians
# close the output. Not a test: the figures depend on the machine's
# libraries and fonts.
#
#   tests/e2e/PeakMemory.sh <rounds> <build folder> <estimate> [<program>...]
#
# The programs default to the build folder's sorvimax; give a second one
# (another checkout's) to compare two builds in one run. With
# PEAK_MEMORY_DETAIL set to a folder, each program's last run leaves there
# its /proc smaps (where the resident memory lies, mapping by mapping), and
# the bare window's last run its own.
set -euo pipefail
rounds=${1:?rounds}
build=$(cd "${2:?build folder}" && pwd)
estimate=$(realpath "${3:?estimate file}")
shift 3
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=("$build/apps/sorvimax/sorvimax")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_CACHE_HOME="$scratch/cache" QT_QPA_PLATFORM=xcb

# with_display <command...>: runs the command with DISPLAY set to an X
# server of its own, which ends with it.
with_display() {
    rm -f "$scratch/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
    local xvfb=$!
    for _ in $(seq 1 300); do
        [ -s "$scratch/display" ] && break
        sleep 0.1
    done
    local code=0
    DISPLAY=":$(cat "$scratch/display")" "$@" || code=$?
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    return $code
}

# peak <pid>: the process's peak resident memory in KiB.
peak() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status"; }

# end <pid>: asks the process to end; kills it when it is still there ten
# seconds later.
end() {
    kill -TERM "$1" 2>/dev/null || true
    for _ in $(seq 1 100); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

# bare_run: the bare window's peak once its window is mapped.
bare_run() {
    "$build/tests/bare_window" &
    local pid=$!
    for _ in $(seq 1 600); do
        xdotool search --onlyvisible --name '^BareWindow$' >/dev/null 2>&1 && break
        sleep 0.1
    done
    sleep 0.5 # the window's first paint
    peak "$pid"
    [ -z "${PEAK_MEMORY_DETAIL:-}" ] || cp "/proc/$pid/smaps" "$PEAK_MEMORY_DETAIL/bare.smaps"
    end "$pid"
}

# program_run <program> <label>: the program's peak once the estimate's
# screen painted after it showed the rows.
program_run() {
    local home
    home=$(mktemp -d "$scratch/home.XXXX")
    mkdir -p "$home/home" "$home/config" "$home/share" "$home/run"
    chmod 700 "$home/run"
    SORVIMAX_HOME="$home/home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/share" \
        XDG_RUNTIME_DIR="$home/run" SORVIMAX_TEST_LOG="$home/events.log" "$1" "$estimate" &
    local pid=$!
    local shown=0
    for _ in $(seq 1 1200); do
        if grep -q '^screen painted ' "$home/events.log" 2>/dev/null; then
            shown=1
            break
        fi
        sleep 0.1
    done
    if [ "$shown" = 1 ]; then
        peak "$pid"
        [ -z "${PEAK_MEMORY_DETAIL:-}" ] || cp "/proc/$pid/smaps" "$PEAK_MEMORY_DETAIL/$2.smaps"
    else
        echo "no rows shown" >&2
        echo 0
    fi
    end "$pid"
    rm -rf "$home"
}

[ -z "${PEAK_MEMORY_DETAIL:-}" ] || mkdir -p "$PEAK_MEMORY_DETAIL"
for _ in $(seq 1 "$rounds"); do
    echo "bare $(with_display bare_run)" | tee -a "$scratch/peaks"
    for k in "${!programs[@]}"; do
        echo "program$k $(with_display program_run "${programs[$k]}" "program$k")" | tee -a "$scratch/peaks"
    done
done

# median <label>: the median peak of the label's runs in KiB.
median() { grep "^$1 " "$scratch/peaks" | cut -d' ' -f2 | sort -n | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
mib() { awk -v k="$1" 'BEGIN {printf "%.1f", k/1024}'; }
bare=$(median bare)
echo "median bare window: $(mib "$bare") MiB"
for k in "${!programs[@]}"; do
    m=$(median "program$k")
    echo "median ${programs[$k]}: $(mib "$m") MiB ($(mib $((m - bare))) MiB above the bare window)"
done
