#!/bin/sh
# The chart window as a person uses it, on a real X display (Xvfb): an
# estimate of twelve level-0 items open, View > "予算/見積比較グラフの表示"
# shows the comparison chart of its first ten rows; "≪" pages it to the
# later rows, the toolbar's pie and profit buttons switch pages (the pie
# after the budget screen shows the execution budget), a screenshot of
# each; Escape closes the window, and the program ends keeping the window's
# placement.
#
# Usage: ChartJourney.sh <sorvimax binary> <estimate file> <artefact folder>
set -eu
program=$1
estimate=$2
artefacts=$3
. "$(dirname "$0")/JourneySetup.sh"
mkdir -p "$work/data"
cp "$estimate" "$work/data/twelve.qzDat"

cat >"$work/journey.sh" <<'JOURNEY'
set -eu
program=$1 work=$2 artefacts=$3
. "$4"
# give_up <reason>: keeps the display as artefacts/chart-failed.png, ends
# the program (whose output would keep the journey's pipe open) and fails.
give_up() {
    echo "FAIL: $1"
    import -window root "$artefacts/chart-failed.png" || true
    kill "$first" 2>/dev/null || true
    exit 1
}

start_program "$work/data/twelve.qzDat"
wait_for_screen_ready 0 || give_up "the estimate's screen did not wait for input"
keep_screen chart-estimate

# chart_shot <name>: the chart window alone as artefacts/<name>.png.
chart_shot() {
    import -window "$chart" "$artefacts/$1.png"
}

# click_and_wait_for_change <x> <y>: clicks at the point of the chart
# window and waits until the window looks different; fails when it does
# not within thirty seconds.
click_and_wait_for_change() {
    import -window "$chart" "$work/before.png"
    xdotool mousemove --window "$chart" "$1" "$2" click 1
    jc_end=$(($(date +%s) + 30))
    while [ "$(date +%s)" -le "$jc_end" ]; do
        import -window "$chart" "$work/after.png"
        [ "$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1 || true)" != 0 ] && return 0
        sleep 0.1
    done
    return 1
}

# View > the comparison chart (the second item from the menu's end).
mark=$(log_mark)
menu alt+v Up Up Return
chart=$(wait_for_dialog "$mark" '予算/見積比較グラフ$') || give_up "no comparison chart"
eval "$(xdotool getwindowgeometry --shell "$chart")"
echo "chart window ${WIDTH}x${HEIGHT}"
chart_shot chart-compare

# "≪" at the bottom right of the chart: the later rows.
click_and_wait_for_change $((WIDTH - 54)) $((HEIGHT - 22)) || echo "FAIL: the comparison chart did not page"
chart_shot chart-compare-later

# The toolbar at the top right: the pie, then the profit.
xdotool mousemove --window "$chart" $((WIDTH - 101)) 16 click 1
wait_for_window '^構成比 \[実行予算\]$' >/dev/null || echo "FAIL: the toolbar did not show the pie"
chart_shot chart-pie
xdotool mousemove --window "$chart" $((WIDTH - 50)) 16 click 1
wait_for_window '^利益金額グラフ$' >/dev/null || echo "FAIL: the toolbar did not show the profit chart"
chart_shot chart-profit

xdotool key --window "$chart" Escape
wait_until_gone '^利益金額グラフ$' || echo "FAIL: Escape did not close the chart window"
import -window root "$artefacts/chart-closed.png"
stop_program
JOURNEY

run_on_display
grep -q "^FAIL" "$work/out.txt" && fail "see above"
grep -q "program ended with 0" "$work/out.txt" || fail "the program did not end with 0"
grep -q '^SorviChartPlacement=' "$work/config/Sorvimax/settings.ini" || {
    cat "$work/config/Sorvimax/settings.ini"
    fail "the chart window's placement was not kept"
}
echo "PASSED: chart journey (screenshots in $artefacts)"
