#!/bin/sh
# A new estimate as a person makes one, on a real X display (Xvfb): the
# start menu's "new" opens an estimate window whose editor shows the frame,
# read from the window's screen dump (SORVIMAX_SCREEN_DUMP) beside a
# screenshot; the unmodified window then closes from the file menu without
# a question.
#
# Usage: EditorJourney.sh <sorvimax binary> <artefact folder>
set -eu
program=$1
artefacts=$2
. "$(dirname "$0")/JourneySetup.sh"
mkdir -p "$work/dump"

cat >"$work/journey.sh" <<'JOURNEY'
set -eu
program=$1 work=$2 artefacts=$3
. "$4"
export SORVIMAX_SCREEN_DUMP="$work/dump"
start_program
wait_for_start_menu || { kill "$first"; exit 1; } # after the splash's two seconds
# The start menu's first item: a new estimate; the editor starts half a
# second after its window is shown.
xdotool key Down Return
wait_for_screen_ready 0 || echo "FAIL: the new estimate's screen did not wait for input"
keep_screen editor-new
# File > Close, the file menu opened with the mouse (the estimate window
# takes the keys): nothing was changed, so nothing is asked.
mark=$(log_mark)
before=$(program_window_ids)
xdotool mousemove 66 33 click 1
wait_for_popup "$mark" "$before" || echo "FAIL: the file menu did not open"
mark=$(log_mark)
xdotool key c
wait_for_log_after "$mark" '^(screen ended|dialog shown)' || echo "FAIL: the estimate window neither closed nor asked"
grep -q '^dialog shown 見積書データファイル保存の確認' "$work/events.log" && echo "asked a question on close"
wait_for_log_after "$mark" '^window menu:$' || echo "FAIL: the window menu still lists the estimate"
import -window root "$artefacts/editor-closed.png"
echo "after the close: $(grep '^window menu:' "$work/events.log" | tail -n 1)"
stop_program
JOURNEY

run_on_display
grep -q "program ended with 0" "$work/out.txt" || { echo "FAIL: the program did not end with 0"; exit 1; }
if grep -q "asked a question on close" "$work/out.txt"; then
    echo "FAIL: closing an unmodified estimate asked a question"
    exit 1
fi
dump=$(ls "$work/dump"/screen-*.txt 2>/dev/null | head -n 1)
[ -n "$dump" ] || { echo "FAIL: no screen dump"; exit 1; }
text=$(iconv -f CP932 -t UTF-8 "$dump")
cp "$dump" "$artefacts/editor-new-screen.txt"
for caption in "工事" "実行予算額" "基準見積額" "提出見積額"; do
    printf '%s\n' "$text" | grep -qF "$caption" || {
        echo "FAIL: the editor does not show \"$caption\""
        printf '%s\n' "$text"
        exit 1
    }
done
grep -q '^window menu: 新規見積-1$' "$work/events.log" || { echo "FAIL: no new estimate window"; exit 1; }
# After the close, before the program ended, the window menu listed no
# window.
grep -q '^after the close: window menu:$' "$work/out.txt" || { echo "FAIL: the window did not close"; exit 1; }
echo "PASSED: editor journey (screenshots and screen dump in $artefacts)"
