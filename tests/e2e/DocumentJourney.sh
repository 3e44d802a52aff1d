#!/bin/sh
# Estimates opened as a person opens them, on a real X display (Xvfb): one
# from the command line, a second from the recent files of the file menu;
# the window menu then lists both, and after the close the second is the
# newest recent file. The file menu opened while the first still opens
# shows the commands for it. Screenshots stay in the artefact folder.
#
# Usage: DocumentJourney.sh <sorvimax binary> <estimate file> <artefact folder>
set -eu
program=$1
sample=$2
artefacts=$3
. "$(dirname "$0")/JourneySetup.sh"
mkdir -p "$work/data"
cp "$sample" "$work/data/first.qzDat"
cp "$sample" "$work/data/second.qzDat"
# The second estimate is a recent file of an earlier run.
cat >"$work/config/Sorvimax/settings.ini" <<SETTINGS
[HKEY_CURRENT_USER\\Software\\Ranvik\\Sorvimax\\3.0]
OpendFileName  1=s:$work/data/second.qzDat
SETTINGS

cat >"$work/journey.sh" <<'JOURNEY'
set -eu
program=$1 work=$2 artefacts=$3
. "$4"
# The wait for a new window lasts at least three seconds, as on a busy
# machine where it notices the ready screen late: the file menu, opened as
# soon as the screen of the estimate of the command line is ready, pops up
# once the estimate is open, with its commands for the estimate (checked
# below).
export SORVIMAX_TEST_OPENING_WAIT_MS=3000
start_program "$work/data/first.qzDat"
# The splash stays two seconds; then the estimate of the command line opens.
wait_for_screen_ready 0 || echo "FAIL: the first estimate's screen did not wait for input"
open_popup alt+f
xdotool key Escape
focus_main_window
keep_screen first-open
# The file menu's recent files: the first estimate is "&1" now, the second
# "&2".
open_popup alt+f
import -window root "$artefacts/file-menu.png"
mark=$(log_mark)
xdotool key 2
wait_for_new_screen_ready "$mark" || echo "FAIL: the second estimate's screen did not wait for input"
open_popup alt+w
import -window root "$artefacts/window-menu.png"
xdotool key Escape
stop_program
JOURNEY

run_on_display
grep -q "program ended with 0" "$work/out.txt" || { echo "FAIL: the program did not end with 0"; exit 1; }
# The window menu as it stood with both estimates open.
menu=$(grep '^window menu:' "$work/events.log" | grep 'first\.qzDat' | grep 'second\.qzDat' | tail -n 1 || true)
[ -n "$menu" ] || {
    echo "FAIL: the window menu never listed both estimates"
    cat "$work/events.log"
    exit 1
}
settings="$work/config/Sorvimax/settings.ini"
# Opened from the command line, then from the recent files: the second is
# the newest.
grep -q "^OpendFileName  1=s:$work/data/second.qzDat" "$settings" || {
    echo "FAIL: the second estimate is not the newest recent file"
    cat "$settings"
    exit 1
}
grep -q "^OpendFileName  2=s:$work/data/first.qzDat" "$settings" || {
    echo "FAIL: the estimate of the command line is not a recent file"
    cat "$settings"
    exit 1
}
# The file menu opened while the first estimate opened offered to close it.
first_line() { grep -n -m 1 -E "$1" "$work/events.log" | cut -d: -f1; }
popup=$(first_line '^popup shown ')
close_on=$(first_line '^action ActionFileClose on$')
[ -n "$popup" ] && [ -n "$close_on" ] && [ "$close_on" -lt "$popup" ] || {
    echo "FAIL: the file menu opened while the estimate opened showed its commands off"
    cat "$work/events.log"
    exit 1
}
# The estimate of the command line is read while the splash shows, but the
# user sees the splash close first and only then its window and rows.
splash=$(first_line '^splash closed$')
ready=$(first_line '^screen ready ')
painted=$(first_line '^screen painted ')
[ -n "$splash" ] && [ -n "$ready" ] && [ -n "$painted" ] && [ "$splash" -lt "$ready" ] && [ "$ready" -lt "$painted" ] || {
    echo "FAIL: the estimate's window showed before the splash closed"
    cat "$work/events.log"
    exit 1
}
echo "PASSED: document journey (screenshots in $artefacts)"
