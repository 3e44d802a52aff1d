#!/bin/sh
# The program started as a person starts it, on a real X display (Xvfb):
# its main window appears, a second start ends with 0 and brings the first
# to the front, and after the program is closed its window placement and
# recent files are in the settings file. The screenshot stays in the
# artefact folder.
#
# Usage: StartJourney.sh <sorvimax binary> <artefact folder>
set -eu
program=$1
artefacts=$2
. "$(dirname "$0")/JourneySetup.sh"
# A recent file from an earlier run, which the close writes back.
cat >"$work/config/Sorvimax/settings.ini" <<'SETTINGS'
[HKEY_CURRENT_USER\Software\Ranvik\Sorvimax\3.0]
OpendFileName  1=s:/data/a.qzDat
SETTINGS

cat >"$work/journey.sh" <<'JOURNEY'
set -eu
program=$1 work=$2 artefacts=$3
. "$4"
start_program
wait_for_start_menu || { kill "$first"; exit 1; } # after the splash's two seconds
import -window root "$artefacts/start.png"
"$program" /some/file.qzDat
echo "second start ended with $?"
for _ in $(seq 1 "$(tenths 300)"); do
    grep -q raised "$work/events.log" 2>/dev/null && break
    sleep 0.1
done
grep -q raised "$work/events.log" || { echo "FAIL: the first program was not raised"; kill "$first"; exit 1; }
xdotool key Escape
stop_program
JOURNEY

run_on_display
grep -q "second start ended with 0" "$work/out.txt" || { echo "FAIL: the second start did not end with 0"; exit 1; }
grep -q "program ended with 0" "$work/out.txt" || { echo "FAIL: the program did not end with 0"; exit 1; }
settings="$work/config/Sorvimax/settings.ini"
grep -q '^QzMainFramePlacement=b:' "$settings" || { echo "FAIL: no window placement in the settings"; cat "$settings"; exit 1; }
grep -q '^OpendFileName  1=s:/data/a.qzDat' "$settings" || { echo "FAIL: no recent files in the settings"; cat "$settings"; exit 1; }
grep -q '^ToolBar1=b:' "$settings" || { echo "FAIL: no toolbar placement in the settings"; exit 1; }
[ -f "$work/home/_qzsys01.dat" ] || { echo "FAIL: no settings record"; exit 1; }
echo "PASSED: start journey (screenshot $artefacts/start.png)"
