#!/bin/sh
# The program's end and a start with a file it cannot open, on a real X
# display (Xvfb). With an estimate open, a damaged item master copied into
# the layout folder brings up the warning; SIGTERM then ends the program
# within two seconds, and a new start opens a new main window. A garbage
# file, an empty file, a FIFO, a path that names nothing and a symbolic-link
# loop named on the command line each bring up their warning, and after it
# the start menu. Screenshots stay in the
# artefact folder.
#
# Usage: ExitJourney.sh <sorvimax binary> <estimate file> <artefact folder>
set -eu
program=$1
sample=$2
artefacts=$3
. "$(dirname "$0")/JourneySetup.sh"
mkdir -p "$work/data"
cp "$sample" "$work/data/a.qzDat"
head -c 300 /dev/urandom >"$work/data/garbage.qzDat"
: >"$work/data/empty.qzDat"
mkfifo "$work/data/fifo.qzDat"
ln -s loop.qzDat "$work/data/loop.qzDat"

cat >"$work/journey.sh" <<'JOURNEY'
set -eu
program=$1 work=$2 artefacts=$3
. "$4"
fail() {
    echo "FAIL: $*"
    exit 1
}

# An estimate open; the item master replaced by one cut short.
start_program "$work/data/a.qzDat"
wait_for_log "^window menu: .*a\.qzDat" || fail "the estimate window did not open"
master="$SORVIMAX_HOME/建築項目マスター.qzItm"
cp "$master" "$work/whole.qzItm"
awk -F '\t' 'BEGIN { OFS = "\t" } NR == 2 { $15 = 99999 } { print }' "$master" >"$work/damaged.qzItm"
mv "$work/damaged.qzItm" "$master"
for _ in $(seq 1 "$(tenths 300)"); do
    other_program_window >/dev/null && break
    sleep 0.1
done
other_program_window >/dev/null || fail "no item-master warning"
import -window root "$artefacts/exit-warning.png"
kill -TERM "$first"
if wait_until_ended 20; then
    echo "ended within two seconds of SIGTERM"
else
    import -window root "$artefacts/exit-not-ended.png" || true
    kill -KILL "$first"
    fail "the program still ran two seconds after SIGTERM (see exit-not-ended.png)"
fi
code=0
wait "$first" || code=$?
echo "terminated program ended with $code"

# A new start, with the item master whole again: a new program with its
# main window and its start menu.
mv "$work/whole.qzItm" "$master"
ended=$first
start_program
[ "$first" != "$ended" ] || fail "no new program"
wait_for_log_count "^start menu$" 0 || fail "the new start showed no start menu"
import -window root "$artefacts/exit-new-start.png"
xdotool key Escape
stop_program

# Files that cannot be opened: the warning, then the start menu.
for kind in garbage empty fifo missing loop; do
    menus=$(log_count "^start menu$")
    splashes=$(log_count "^splash closed$")
    start_program "$work/data/$kind.qzDat"
    wait_for_log_count "^splash closed$" "$splashes" || fail "$kind: the splash did not close"
    box=""
    for _ in $(seq 1 "$(tenths 300)"); do
        box=$(other_program_window) && break
        sleep 0.1
    done
    [ -n "$box" ] || fail "$kind: no warning"
    [ "$(log_count "^start menu$")" -eq "$menus" ] || fail "$kind: the start menu came before the warning"
    import -window root "$artefacts/exit-$kind-warning.png"
    xdotool windowfocus --sync "$box"
    xdotool key Return
    wait_for_log_count "^start menu$" "$menus" || fail "$kind: no start menu after the warning"
    import -window root "$artefacts/exit-$kind-menu.png"
    xdotool key Escape
    stop_program
done
JOURNEY

run_on_display
out="$work/out.txt"
grep -q "ended within two seconds of SIGTERM" "$out" || fail "the program did not end within two seconds of SIGTERM"
grep -q "terminated program ended with 0" "$out" || fail "the terminated program did not end with 0"
[ "$(grep -c "program ended with 0" "$out")" -eq 7 ] || fail "not every program ended with 0"
if grep -q "^FAIL" "$out"; then
    exit 1
fi
echo "PASSED: exit journey (screenshots in $artefacts)"
