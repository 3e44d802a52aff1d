#!/bin/sh
# The estimate file explorer as a person uses it, on a real X display
# (Xvfb): the folder remembered from an earlier run holds three estimates
# with different submitted totals and a file that is no estimate. File >
# 既存の見積書を開く shows the explorer, which lists the three by project
# name (the default order); two clicks on the header 提出金額 put the
# largest total first; a double click on the first row opens it in a
# document window. When the program ends, the recent files name it first
# and the sort keys are kept (提出金額 descending, then 工事名称).
#
# Usage: ExplorerJourney.sh <sorvimax binary> <fixture folder> <artefact folder>
set -eu
program=$1
fixtures=$2
artefacts=$3
. "$(dirname "$0")/JourneySetup.sh"
mkdir -p "$work/estimates"
cp "$fixtures"/*.qzDat "$work/estimates/"
cat >"$work/config/Sorvimax/settings.ini" <<SETTINGS
[HKEY_CURRENT_USER\\Software\\Ranvik\\Sorvimax\\3.0]
SelectEstimFileFormDirectory=s:$work/estimates
SETTINGS

cat >"$work/journey.sh" <<'JOURNEY'
set -eu
program=$1 work=$2 artefacts=$3
. "$4"
# give_up <reason>: keeps the display as artefacts/explorer-failed.png,
# ends the program and fails.
give_up() {
    echo "FAIL: $1"
    import -window root "$artefacts/explorer-failed.png" || true
    kill "$first" 2>/dev/null || true
    exit 1
}

# still_shot <window> <name>: screenshots of the window until two in a row
# are the same (the window has drawn what it holds), kept as
# artefacts/<name>.png.
still_shot() {
    command import -window "$1" "$work/shot-a.png"
    for _ in $(seq 1 "$(tenths 50)"); do
        command import -window "$1" "$work/shot-b.png"
        [ "$(compare -metric AE "$work/shot-a.png" "$work/shot-b.png" null: 2>&1 || true)" = 0 ] && break
        mv "$work/shot-b.png" "$work/shot-a.png"
    done
    import -window "$1" "$artefacts/$2.png"
}

# The last place the test log gave for a name ("explorer header 提出金額",
# "explorer row 1"): "x y" on the screen.
place_of() {
    grep -F "$1 " "$SORVIMAX_TEST_LOG" | tail -n 1 | awk '{ print $(NF - 1), $NF }'
}

start_program
wait_for_start_menu || give_up "no start menu"
before=$(program_windows)
xdotool key Escape
wait_for_program_windows -lt "$before" || give_up "the start menu stayed open"

mark=$(log_mark)
menu alt+f o || give_up "the file menu did not open"
wait_for_log_after "$mark" '^explorer rows: souko.qzDat tenpo.qzDat honsha.qzDat$' ||
    give_up "the explorer did not list the three estimates by project name"
wait_for_log_after "$mark" '^explorer shown$' || give_up "the explorer did not say where its controls are"
explorer=$(wait_for_window '^Sorvimax Explorer$') || give_up "no explorer window"
eval "$(xdotool getwindowgeometry --shell "$explorer")"
echo "explorer window ${WIDTH}x${HEIGHT}"
still_shot "$explorer" explorer-listed

# Two clicks on 提出金額: ascending, then descending. The second click
# lands a little to the side, so that the two are not one double click.
set -- $(place_of "explorer header 提出金額")
[ $# -eq 2 ] || give_up "no place for the header 提出金額"
mark=$(log_mark)
xdotool mousemove "$1" "$2" click 1
wait_for_log_after "$mark" '^explorer rows: tenpo.qzDat honsha.qzDat souko.qzDat$' ||
    give_up "the first click did not sort by the amount ascending"
mark=$(log_mark)
xdotool mousemove "$(($1 + 20))" "$2" click 1
wait_for_log_after "$mark" '^explorer rows: souko.qzDat honsha.qzDat tenpo.qzDat$' ||
    give_up "the second click did not put the largest amount first"
still_shot "$explorer" explorer-sorted

# A double click on the first row opens it.
set -- $(place_of "explorer row 1")
[ $# -eq 2 ] || give_up "no place for the first row"
mark=$(log_mark)
xdotool mousemove "$1" "$2" click --repeat 2 --delay 80 1
wait_for_screen_ready "$mark" || give_up "the double click opened no estimate"
wait_for_screen_painted || echo "the opened estimate's window was not painted before its screenshot"
import -window root "$artefacts/explorer-opened.png"
stop_program
JOURNEY

run_on_display
grep -q "^FAIL" "$work/out.txt" && fail "see above"
grep -q "program ended with 0" "$work/out.txt" || fail "the program did not end with 0"
settings="$work/config/Sorvimax/settings.ini"
grep -q "^OpendFileName  1=s:$work/estimates/souko.qzDat\$" "$settings" || {
    cat "$settings"
    fail "the opened estimate is not the first recent file"
}
grep -qi '^SelectEstimFileFormSortOrder=b:f9ffffff01000000' "$settings" || {
    cat "$settings"
    fail "the sort keys were not kept"
}
echo "PASSED: explorer journey (screenshots in $artefacts)"
