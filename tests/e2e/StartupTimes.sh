#!/bin/bash
# The start-up harness: the milliseconds from starting the program to its
# main window mapped, on a display of its own (Xvfb), against a bare Qt
# Widgets window started the same way, and the CPU time the program had used
# by then. A second yardstick, a Qt window with a splash, Japanese menus and
# toolbars and nothing else, shows what such a start costs in Qt alone. Runs
# alternate between the yardsticks and each program given, each in a fresh
# home folder; the medians and their ratio to the bare window's close the
# output. Not a test: the times depend on the machine.
#
#   tests/e2e/StartupTimes.sh <rounds> <build folder> [<program>...]
#
# The programs default to the build folder's sorvimax; give a second one
# (another checkout's) to compare two builds in one run.
#
# With STARTUP_TIMES_ESTIMATE naming an estimate file, each program is
# started with it on its command line and timed until its window shows the
# estimate's rows (the first "screen painted" line of its test log), the
# splash included; the bare window is timed as before.
#
# With STARTUP_TIMES_SESSION_BUS=1 all runs share a D-Bus session bus of
# their own (dbus-run-session), as on a user's desktop; without it they have
# none, and Qt's accessibility looks for one (and tries to start one) in
# both the program and the bare window.
set -euo pipefail
rounds=${1:?rounds}
[ -z "${STARTUP_TIMES_ESTIMATE:-}" ] || STARTUP_TIMES_ESTIMATE=$(realpath "$STARTUP_TIMES_ESTIMATE")
build=$(cd "${2:?build folder}" && pwd)
shift 2
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=("$build/apps/sorvimax/sorvimax")

if [ -z "${STARTUP_TIMES_DISPLAY:-}" ]; then
    bus=()
    [ "${STARTUP_TIMES_SESSION_BUS:-}" != 1 ] || bus=(dbus-run-session --)
    exec env STARTUP_TIMES_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x1024x24" "${bus[@]}" "$0" "$rounds" "$build" "${programs[@]}"
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The font caches are shared by all runs (a warm desktop's), the homes are
# fresh for each.
export XDG_RUNTIME_DIR="$scratch/run" XDG_CACHE_HOME="$scratch/cache" QT_QPA_PLATFORM=xcb
mkdir -m 700 "$XDG_RUNTIME_DIR"

# run <label> <window name> <program> [timer options]: one timed start, its
# time noted.
run() {
    home=$(mktemp -d "$scratch/home.XXXX")
    if [ -n "${STARTUP_TIMES_ESTIMATE:-}" ] && [ "$2" = Sorvimax ]; then
        ms=$("$build/tests/startup_timer" --until-log "screen painted" "$2" "$home" "$3" "$STARTUP_TIMES_ESTIMATE")
    else
        ms=$("$build/tests/startup_timer" "$2" "$home" "$3")
    fi
    echo "$1 $ms" | tee -a "$scratch/times"
    rm -rf "$home"
}

# One untimed start of each fills the caches.
run warm BareWindow "$build/tests/bare_window" >/dev/null
run warm SplashMenusWindow "$build/tests/splash_menus_window" >/dev/null
for k in "${!programs[@]}"; do
    run warm Sorvimax "${programs[$k]}" >/dev/null
done
for _ in $(seq 1 "$rounds"); do
    run bare BareWindow "$build/tests/bare_window"
    run menus SplashMenusWindow "$build/tests/splash_menus_window"
    for k in "${!programs[@]}"; do
        run "program$k" Sorvimax "${programs[$k]}"
    done
done

# median <label> <field>: the median of a column (2 wall-clock, 3 CPU).
median() { grep "^$1 " "$scratch/times" | cut -d' ' -f"$2" | sort -n | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a/b}'; }
bare=$(median bare 2)
bareCpu=$(median bare 3)
echo "median bare window: $bare ms, CPU $bareCpu ms"
m=$(median menus 2)
c=$(median menus 3)
echo "median splash and menus window: $m ms ($(ratio "$m" "$bare")x the bare window), CPU $c ms ($(ratio "$c" "$bareCpu")x)"
for k in "${!programs[@]}"; do
    m=$(median "program$k" 2)
    c=$(median "program$k" 3)
    echo "median ${programs[$k]}: $m ms ($(ratio "$m" "$bare")x the bare window), CPU $c ms ($(ratio "$c" "$bareCpu")x)"
done
