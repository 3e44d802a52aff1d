#!/bin/sh
# The structure outline as a person uses it, on a real X display (Xvfb):
# an estimate opened from the command line, the outline from the view menu,
# a search typed into the main window's search dialog, and Enter on the hit,
# which leaves the outline for the editor. The window's screen dumps
# (SORVIMAX_SCREEN_DUMP) are read beside the screenshots.
#
# Usage: OutlineJourney.sh <sorvimax binary> <estimate file> <artefact folder>
set -eu
program=$1
sample=$2
artefacts=$3
. "$(dirname "$0")/JourneySetup.sh"
mkdir -p "$work/data" "$work/dump"
cp "$sample" "$work/data/first.qzDat"

cat >"$work/journey.sh" <<'JOURNEY'
set -eu
program=$1 work=$2 artefacts=$3
. "$4"
export SORVIMAX_SCREEN_DUMP="$work/dump"
# The search text's characters get keys of their own before the program
# reads the keyboard map.
bind_text_keys '鉄筋' || exit 1
start_program "$work/data/first.qzDat"
wait_for_screen_ready 0 || { echo "FAIL: the estimate's screen did not wait for input"; exit 1; }
# dump_now <name> <mark>: the newest screen dump once the screen waited for
# input after mark and is no longer busy.
dump_now() {
    wait_for_screen_ready "$2" || echo "FAIL: the screen did not wait for input before $1"
    wait_for_screen_idle || echo "FAIL: the screen stayed busy before $1"
    iconv -f CP932 -t UTF-8 "$(ls -t "$work/dump"/screen-*.txt | head -n 1)" >"$work/$1.txt"
}
# View > the estimate's structure.
mark=$(log_mark)
menu alt+v t
dump_now outline "$mark"
import -window root "$artefacts/outline.png"
# F1: the search text asked in the main window's dialog.
focus_main_window
mark=$(log_mark)
xdotool key F1
wait_for_dialog "$mark" '検索文字列の入力$' >/dev/null || { echo "FAIL: no search dialog"; exit 1; }
xdotool type --delay 100 '鉄筋'
import -window root "$artefacts/outline-search-dialog.png"
mark=$(log_mark)
xdotool key Return
wait_until_gone '^検索文字列の入力$' || echo "the search dialog stayed open"
dump_now hit "$mark"
import -window root "$artefacts/outline-hit.png"
# Enter jumps to the hit in the editor.
focus_main_window
mark=$(log_mark)
xdotool key Return
dump_now editor "$mark"
import -window root "$artefacts/outline-jumped.png"
stop_program
JOURNEY

run_on_display
grep -q "program ended with 0" "$work/out.txt" || fail "the program did not end with 0"
grep -q "^the search dialog stayed open" "$work/out.txt" && fail "the search dialog stayed open"
for name in outline hit editor; do cp "$work/$name.txt" "$artefacts/outline-$name-screen.txt"; done
grep -q "見積書構成表示" "$work/outline.txt" || { cat "$work/outline.txt"; fail "the outline was not shown"; }
grep -q "|コンクリート" "$work/outline.txt" || fail "the outline does not list the rows"
grep -q "検索文字列: 鉄筋" "$work/hit.txt" || { cat "$work/hit.txt"; fail "the search text is not shown"; }
grep -q "^→ *|鉄筋" "$work/hit.txt" || fail "the cursor is not on the hit"
grep -q "見積書構成表示" "$work/editor.txt" && fail "Enter did not leave the outline"
grep -q "鉄筋" "$work/editor.txt" || fail "the editor does not show the hit's level"
echo "PASSED: outline journey (screenshots and screen dumps in $artefacts)"
