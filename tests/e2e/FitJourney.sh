#!/bin/sh
# The main window on small screens, on a real X display (Xvfb): first on a
# 1024x768 screen, then, with the settings that run left, on a 1280x1024
# screen at a scale of 1.5 (853x683 of the program's pixels, smaller than
# the window the first run left). Each run checks, from the program's test
# log, that every toolbar button shows (no button hides behind a toolbar's
# extension button), that the main window lies on the screen, and that two
# new estimates and the item master opened for editing lie wholly inside
# the window's document area; the View menu, whose current input screen is
# checked, is kept as a screenshot beside the others.
#
# Usage: FitJourney.sh <sorvimax binary> <artefact folder>
set -eu
program=$1
artefacts=$2
. "$(dirname "$0")/JourneySetup.sh"

cat >"$work/journey.sh" <<'JOURNEY'
set -eu
program=$1 work=$2 artefacts=$3
. "$4"
run=$fit_run
export SORVIMAX_SCREEN_DUMP="$work/dump-$run"
mkdir -p "$SORVIMAX_SCREEN_DUMP"
start_program
trap 'kill -KILL "$first" 2>/dev/null || true' EXIT
wait_for_start_menu || exit 1
xdotool key Escape
wait_for_program_windows -lt 2 || echo "FAIL: the start menu stayed open"
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "main window: $X $Y $WIDTH $HEIGHT"
import -window root "$artefacts/$run-toolbars.png"
# Two new estimates (File > New), one after the other.
for n in 1 2; do
    mark=$(log_mark)
    menu alt+f n
    wait_for_new_screen_ready "$mark" || { echo "FAIL: new estimate $n did not wait for input"; exit 1; }
    # The opening ends once the program has seen the screen ready and
    # listed the window; File > New is offered again from then on.
    wait_for_log_after "$mark" "^window menu: .*新規見積-$n( |\$)" ||
        { echo "FAIL: new estimate $n was not listed in the window menu"; exit 1; }
done
keep_screen "$run-estimates"
# Edit > Edit an item master (the menu's last item): the file dialog offers
# the data folder's item master, which opens in a third window.
mark=$(log_mark)
menu alt+e Up Return
wait_for_dialog "$mark" '.*マスターファイルを開く$' >/dev/null || { echo "FAIL: no item-master file dialog"; exit 1; }
mark=$(log_mark)
xdotool key Return
wait_until_gone 'マスターファイルを開く$' || echo "FAIL: the item-master file dialog stayed open"
wait_for_new_screen_ready "$mark" || { echo "FAIL: the item master's screen did not wait for input"; exit 1; }
keep_screen "$run-item-master"
# The View menu with the item master's input screen checked.
focus_main_window
open_popup alt+v || exit 1
import -window root "$artefacts/$run-view-menu.png"
xdotool key Escape
wait_for_program_windows -lt 2 || echo "FAIL: the View menu stayed open"
# The Settings menu: its cursor direction and cost-breakdown items are
# checked items with icons as well.
open_popup alt+s || exit 1
import -window root "$artefacts/$run-settings-menu.png"
xdotool key Escape
wait_for_program_windows -lt 2 || echo "FAIL: the Settings menu stayed open"
echo "tool bars at the end: $(grep '^tool bars: ' "$SORVIMAX_TEST_LOG" | tail -n 1)"
stop_program
JOURNEY

# check_run <name> <screen width> <screen height> <slack>: the run's output
# and test log against a screen of that size; a window may pass its edge by
# the slack, the rounding of a scaled size to the screen's pixels.
check_run() {
    out="$work/$1-out.txt"
    grep -q "program ended with 0" "$out" || fail "$1: the program did not end with 0"
    if grep '^FAIL' "$out"; then fail "$1: see above"; fi
    # Every button shows once the window is laid out, and still at the end.
    last=$(grep '^tool bars: ' "$work/$1-events.log" | tail -n 1)
    [ -n "$last" ] || fail "$1: the program wrote no tool-bar line"
    echo "$1: $last"
    case $last in
    *", hidden 0") ;;
    *) fail "$1: a toolbar hides buttons ($last)" ;;
    esac
    grep -q '^tool bars at the end: .*, hidden 0$' "$out" || fail "$1: a toolbar hid buttons later"
    # The main window lies on the screen.
    set -- "$1" "$2" "$3" "$4" $(sed -n 's/^main window: //p' "$out")
    [ $# -eq 8 ] || fail "$1: the main window's geometry was not read"
    [ "$5" -ge 0 ] && [ "$6" -ge 0 ] && [ $(($5 + $7)) -le $(($2 + $4)) ] && [ $(($6 + $8)) -le $(($3 + $4)) ] ||
        fail "$1: the main window ($5 $6 $7 $8) does not lie on the $2x$3 screen"
    # Three document windows, each wholly inside the document area, the
    # third the item master.
    grep '^document window ' "$work/$1-events.log" >"$work/$1-windows.txt" || true
    cat "$work/$1-windows.txt"
    [ "$(wc -l <"$work/$1-windows.txt")" -eq 3 ] || fail "$1: not three document windows"
    awk '{ x = $3; y = $4; w = $5; h = $6; aw = $8; ah = $9
           if (x < 0 || y < 0 || x + w > aw || y + h > ah) { print "outside: " $0; bad = 1 } }
         END { exit bad }' "$work/$1-windows.txt" || fail "$1: a document window lies outside the document area"
    tail -n 1 "$work/$1-windows.txt" | grep -q '建築項目マスター' || fail "$1: the third window is not the item master"
}

# run <name>: runs the journey on the display and keeps its output and
# test log under the run's name.
run() {
    export fit_run=$1
    run_on_display
    mv "$work/out.txt" "$work/$1-out.txt"
    mv "$work/events.log" "$work/$1-events.log"
    cp "$work/$1-events.log" "$artefacts/FitJourney-$1-events.log"
}
screen_size=1024x768x24
run 1024
# The same settings on a larger screen at a scale of 1.5: the placement the
# first run left is wider and higher than the 853x683 the program sees.
export QT_SCALE_FACTOR=1.5
screen_size=1280x1024x24
run scaled
check_run 1024 1024 768 0
# 683 of the program's pixels are 1024.5 of the screen's.
check_run scaled 1280 1024 1
echo "PASSED: fit journey (screenshots in $artefacts)"
