#!/bin/sh
# Row edits as a person makes them, on a real X display (Xvfb): an estimate
# opened from the command line; Ctrl+C copies its first row (a priced item)
# through the desktop's clipboard. In a new estimate window F8 and the
# row-kind menu's subtotal make the cursor's empty line a subtotal row, read
# from the window's screen dump (SORVIMAX_SCREEN_DUMP); Ctrl+V and the paste
# menu's "as is" paste the copied row before it; File > Save writes the new
# estimate, whose first row must equal the copied one and whose subtotal
# adds it up. Screenshots stay in the artefact folder.
#
# Usage: RowsJourney.sh <sorvimax binary> <artefact folder>
set -eu
program=$1
artefacts=$2
. "$(dirname "$0")/JourneySetup.sh"
mkdir -p "$work/data" "$work/dump"
# The source estimate: two priced item rows at the top.
{
    printf 'QzDat300\r\n'
    printf 'No.1\t複写工事\t\t\t\t様\t0\t0\t0\t\t\t\t\t\t2\t80\t100\t0\t5\t-1\t0\t0\t0\t0\t0\t0\t\t\t\r\n'
    printf '0\t0\t0\tコンクリート\tFc21\t\tm3\t12.5\t12000\t150000\t80\t12.5\t15000\t187500\t100\t12.5\t14250\t178125'
    printf '\t0\t0\t\t\t\t\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\r\n'
    printf '0\t0\t0\t鉄筋\t\t\tt\t1.2\t78400\t94080\t80\t1.2\t98000\t117600\t100\t1.2\t93100\t111720'
    printf '\t0\t0\t\t\t\t\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\r\n'
} | iconv -f UTF-8 -t CP932 >"$work/data/source.qzDat"

cat >"$work/journey.sh" <<'JOURNEY'
set -eu
program=$1 work=$2 artefacts=$3
. "$4"
export SORVIMAX_SCREEN_DUMP="$work/dump"

# wait_for_new_screen <pattern>: waits up to a minute until the new
# window's screen dump shows a line that matches the (extended) pattern. A
# pick in a menu wakes the screen only once the menu's window has taken it,
# and the key that opened the menu (its Ctrl) may wake the screen late on a
# busy machine: the screen's own lines tell when the pick took effect. The
# paste goes to the clipboard on the GUI thread more than once, and takes
# over half a minute on two cores shared by three journeys and more load.
wait_for_new_screen() {
    for _ in $(seq 1 "$(tenths 600)"); do
        iconv -f CP932 -t UTF-8 "$work/dump/screen-2.txt" 2>/dev/null | grep -qE -- "$1" && return 0
        sleep 0.1
    done
    return 1
}

start_program "$work/data/source.qzDat"
# A journey that fails on its way leaves no program behind on the display
# (killed: a program asking a question would hold the journey's output).
trap 'kill -KILL "$first" 2>/dev/null || true' EXIT
# The splash stays two seconds; then the estimate opens and its routine
# starts half a second after the window is shown.
wait_for_screen_ready 0 || { echo "FAIL: the estimate's screen did not wait for input"; exit 1; }
focus_main_window
keep_screen rows-source
# Ctrl+C on the cursor's row, the first.
screen_keys ctrl+c || exit 1
# A new estimate window (File > New); its cursor stands on the empty line.
# Pop-up menus open where the mouse is.
mark=$(log_mark)
menu alt+f n
wait_for_new_screen_ready "$mark" || { echo "FAIL: the new estimate's screen did not wait for input"; exit 1; }
focus_main_window
xdotool mousemove 400 400
open_popup F8 || exit 1
import -window root "$artefacts/rows-kind-menu.png"
mark=$(log_mark)
pick_in_popup s || exit 1
wait_for_screen_woken "$mark" || echo "FAIL: the screen did not take the row kind"
wait_for_new_screen '＊ 小 計 ＊' || echo "FAIL: the new window shows no subtotal row"
keep_screen rows-subtotal
cp "$work/dump/screen-2.txt" "$work/subtotal-screen.txt" 2>/dev/null || true
# The pop-up menu took the keyboard: it goes back to the window.
focus_main_window
# Paste is enabled by the main window's idle turn once the screen is ready
# again with rows on the clipboard.
wait_for_action ActionEditPaste on || { echo "FAIL: paste stayed disabled"; exit 1; }
open_popup ctrl+v || exit 1
import -window root "$artefacts/rows-paste-menu.png"
mark=$(log_mark)
pick_in_popup n || exit 1
wait_for_screen_woken "$mark" || echo "FAIL: the screen did not paste"
wait_for_new_screen '件数: +2 ' || echo "FAIL: the new window shows no pasted row"
keep_screen rows-pasted
cp "$work/dump/screen-2.txt" "$work/pasted-screen.txt" 2>/dev/null || true
# File > Save of the new estimate asks for its name.
mark=$(log_mark)
menu alt+f s
wait_for_dialog "$mark" 'Sorvi見積書データファイル名を付けて保存' >/dev/null || { echo "FAIL: no save dialog"; exit 1; }
xdotool key ctrl+a
xdotool type --delay 20 "$work/data/pasted.qzDat"
import -window root "$artefacts/rows-save-dialog.png"
xdotool key Return
wait_until_gone 'Sorvi見積書データファイル名を付けて保存' || echo "the save dialog stayed open"
for _ in $(seq 1 "$(tenths 300)"); do [ -s "$work/data/pasted.qzDat" ] && break; sleep 0.1; done
keep_screen rows-saved
stop_program
JOURNEY

run_on_display
grep -q "program ended with 0" "$work/out.txt" || fail "the program did not end with 0"
if grep -q "^FAIL" "$work/out.txt"; then exit 1; fi

utf8() { iconv -f CP932 -t UTF-8 "$1"; }
# The row lines of an estimate file (after its two header lines, without
# the item names), in UTF-8 without the line ends.
rows() { utf8 "$1" | sed -n '3,$p' | tr -d '\r' | grep -v '^ItemName'; }
# The new window's screen after the row kind: one row, the subtotal row
# with its name; after the paste the copied row stands above it.
[ -f "$work/subtotal-screen.txt" ] || fail "no screen dump of the new window"
cp "$work/subtotal-screen.txt" "$artefacts/rows-subtotal-screen.txt"
utf8 "$work/subtotal-screen.txt" | head -n 1 | grep -q '件数:     1' || {
    utf8 "$work/subtotal-screen.txt"
    fail "the row kind made no row of the empty line"
}
utf8 "$work/subtotal-screen.txt" | grep -qF ' 1   ＊ 小 計 ＊ ' || {
    utf8 "$work/subtotal-screen.txt"
    fail "the screen does not show the subtotal row"
}
[ -f "$work/pasted-screen.txt" ] || fail "no screen dump after the paste"
cp "$work/pasted-screen.txt" "$artefacts/rows-pasted-screen.txt"
utf8 "$work/pasted-screen.txt" | grep -q ' 1 コンクリート ' &&
    utf8 "$work/pasted-screen.txt" | grep -qF ' 2   ＊ 小 計 ＊ ' || {
    utf8 "$work/pasted-screen.txt"
    fail "the screen does not show the pasted row above the subtotal row"
}
# The saved estimate: the copied row as the source holds it, then the
# subtotal row with its name and the copied row's amounts.
[ -f "$work/data/pasted.qzDat" ] || fail "the new estimate was not saved"
rows "$work/data/pasted.qzDat" >"$work/pasted.txt"
cp "$work/pasted.txt" "$artefacts/rows-pasted-rows.txt"
[ "$(wc -l <"$work/pasted.txt")" -eq 2 ] || { cat "$work/pasted.txt"; fail "the new estimate does not hold two rows"; }
[ "$(rows "$work/data/source.qzDat" | sed -n 1p)" = "$(sed -n 1p "$work/pasted.txt")" ] || {
    rows "$work/data/source.qzDat"
    cat "$work/pasted.txt"
    fail "the pasted row differs from the copied one"
}
sed -n 2p "$work/pasted.txt" | cut -f1,3,4,10,14,18 |
    grep -q "^0	1	  ＊ 小 計 ＊	150000	187500	178125$" || {
    cat "$work/pasted.txt"
    fail "the subtotal row is not named or does not add up the pasted row"
}
echo "PASSED: rows journey (screenshots and screen dumps in $artefacts)"
