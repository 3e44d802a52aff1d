#!/bin/sh
# The layout designer as a person uses it, on a real X display (Xvfb):
# started on a layout that does not exist yet, a rectangle and a free string
# drawn with the mouse at the places the program's test log names, the
# string typed and its size raised, the layout saved under a new name
# through the save dialog and read back with the layout reader; a copy
# with a damaged record opens with the warning that it was read in part,
# and Ctrl+S after a change brings the save dialog instead of writing over
# it; then the estimating program's "edit a layout" starts the real
# designer on the saved file. Screenshots of each step and of the open menus are kept.
#
# Usage: DesignerJourney.sh <sorvimax binary> <QzLayout binary> <read_layout> <artefact folder>
set -eu
sorvimax=$1
program=$2
read_layout=$3
artefacts=$4
. "$(dirname "$0")/JourneySetup.sh"

cat >"$work/journey.sh" <<'JOURNEY'
set -eu
program=$1 work=$2 artefacts=$3
. "$4"
window_name='^Sorvi見積書ﾚｲｱｳﾄ'
window_class=QzLayout

# "widget <name> x y w h": the screen rectangle of a control, once shown.
widget() {
    grep -m 1 "^widget $1 " "$SORVIMAX_TEST_LOG" | cut -d' ' -f3-
}
# click_widget <name>: a click in the middle of the control.
click_widget() {
    set -- $(widget "$1")
    xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1
}
# drag_canvas <x1> <y1> <x2> <y2>: a drag between two canvas pixels, in
# four steps.
drag_canvas() {
    set -- "$1" "$2" "$3" "$4" $(widget PaintBox1)
    xdotool mousemove --sync $(($5 + $1)) $(($6 + $2)) mousedown 1
    for step in 1 2 3 4; do
        xdotool mousemove --sync $(($5 + $1 + ($3 - $1) * step / 4)) $(($6 + $2 + ($4 - $2) * step / 4))
    done
    xdotool mouseup 1
}
# state_after <mark> <pattern>: waits until the designer's state line
# after mark matches.
state_after() {
    wait_for_log_after "$1" "^state $2" || { echo "FAIL: no state $2"; tail -n 5 "$SORVIMAX_TEST_LOG"; exit 1; }
}

start_program "$work/missing.qzLay"
wait_for_log_after 0 '^widget PaintBox1 ' || { echo "FAIL: the canvas was not shown"; exit 1; }
grep -q '^caption Sorvi見積書ﾚｲｱｳﾄ \[新規レイアウト\]$' "$SORVIMAX_TEST_LOG" || echo "FAIL: no new-layout caption"
xdotool getwindowname "$window" | grep -q '^Sorvi見積書ﾚｲｱｳﾄ \[新規レイアウト\]$' || echo "FAIL: the window's name"
import -window root "$artefacts/designer-new.png"

# The rectangle tool, a rectangle drawn.
mark=$(log_mark)
click_widget ToolRectMenu
state_after "$mark" 'modified=0 objects=0 selected=-1 tool=3 '
mark=$(log_mark)
drag_canvas 100 100 300 200
state_after "$mark" 'modified=1 objects=1 '
import -window root "$artefacts/designer-rectangle.png"

# The free-string tool: a drag opens the editor on the new string.
mark=$(log_mark)
click_widget ToolStringMenu
state_after "$mark" '.* tool=1 '
mark=$(log_mark)
drag_canvas 100 300 250 330
state_after "$mark" '.* editor=1 '
xdotool type --delay 50 'ABC-123'
import -window root "$artefacts/designer-editor.png"
mark=$(log_mark)
xdotool key Return
state_after "$mark" 'modified=1 objects=2 .* editor=0 '

# The string selected by a click, its size raised once.
mark=$(log_mark)
set -- $(widget PaintBox1)
xdotool mousemove --sync $(($1 + 110)) $(($2 + 305)) click 1
state_after "$mark" 'modified=1 objects=2 selected=1 '
mark=$(log_mark)
click_widget FontSizeUpButton
state_after "$mark" '.* size=120$'
import -window root "$artefacts/designer-selected.png"

# The menus, as a person sees them.
for m in f e t l v h; do
    menu "alt+$m"
    import -window root "$artefacts/designer-menu-$m.png"
    jd_before=$(program_windows)
    xdotool key Escape
    wait_for_program_windows -lt "$jd_before" || true
done

# File > Save As, a name typed without extension.
mark=$(log_mark)
menu alt+f a
wait_for_dialog "$mark" 'Sorvi見積書ﾚｲｱｳﾄﾌｧｲﾙ名をつけて保存' >/dev/null || { echo "FAIL: no save dialog"; exit 1; }
import -window root "$artefacts/designer-save-dialog.png"
xdotool type --delay 20 "$work/sales"
xdotool key Return
wait_for_log_after "$mark" '^caption Sorvi見積書ﾚｲｱｳﾄ \[sales\]$' || echo "FAIL: the caption did not name the saved layout"
state_after "$mark" 'modified=0 '
import -window root "$artefacts/designer-saved.png"

# File > Exit: the window closes; the program ends with 0.
mark=$(log_mark)
menu alt+f x
wait_until_ended 300 || echo "FAIL: the designer did not end"
wait "$first" && echo "designer ended with 0" || echo "FAIL: the designer ended with $?"

# A copy of the saved layout whose second record is damaged: the designer
# warns that it read it only in part (before its window shows), a
# rectangle drawn and Ctrl+S bring the save dialog instead of a write over
# the file; cancelled, and いいえ to the question on closing, the file is as
# it was.
cp "$work/sales.qzLay" "$work/damaged.qzLay"
printf x | dd of="$work/damaged.qzLay" bs=1 seek=265 conv=notrunc 2>/dev/null
cp "$work/damaged.qzLay" "$work/damaged-before.qzLay"
mark=$(log_mark)
"$program" "$work/damaged.qzLay" &
first=$!
wait_for_dialog "$mark" 'Sorviレイアウトファイルを開く' >/dev/null || { echo "FAIL: no warning about the damaged layout"; kill "$first"; exit 1; }
tail -n +"$((mark + 1))" "$SORVIMAX_TEST_LOG" | grep -q '^dialog texts .*の一部が読み込めませんでした' ||
    echo "FAIL: the warning does not say the layout was read in part"
import -window root "$artefacts/designer-damaged-warning.png"
xdotool key Return
window=$(wait_for_window "$window_name" 300) || { echo "FAIL: no designer window after the warning"; kill "$first"; exit 1; }
state_after "$mark" 'modified=0 objects=1 '
mark=$(log_mark)
click_widget ToolRectMenu
state_after "$mark" '.* tool=3 '
mark=$(log_mark)
drag_canvas 100 250 300 350
state_after "$mark" 'modified=1 objects=2 '
mark=$(log_mark)
xdotool key ctrl+s
wait_for_dialog "$mark" 'Sorvi見積書ﾚｲｱｳﾄﾌｧｲﾙ名をつけて保存' >/dev/null || echo "FAIL: Ctrl+S did not bring the save dialog"
import -window root "$artefacts/designer-damaged-save-dialog.png"
xdotool key Escape
wait_until_gone '^Sorvi見積書ﾚｲｱｳﾄﾌｧｲﾙ名をつけて保存' || echo "FAIL: the save dialog stayed open"
cmp -s "$work/damaged.qzLay" "$work/damaged-before.qzLay" || echo "FAIL: the damaged layout was written over"
mark=$(log_mark)
menu alt+f x
wait_for_dialog "$mark" '見積書レイアウトファイル保存の確認' >/dev/null || echo "FAIL: no save question on closing"
xdotool key n
wait_until_ended 300 || echo "FAIL: the designer did not end after いいえ"
cmp -s "$work/damaged.qzLay" "$work/damaged-before.qzLay" || echo "FAIL: the damaged layout was written over on closing"

# The estimating program's Environment > Edit a layout starts the real
# designer on the saved file; both end with 0.
program=$(cat "$work/sorvimax-path")
window_name='^Sorvimax$'
window_class=sorvimax
start_program
wait_for_start_menu >/dev/null || { kill "$first"; exit 1; }
jd_before=$(program_windows)
xdotool key Escape
wait_for_program_windows -lt "$jd_before" || true
mark=$(log_mark)
menu alt+k l
wait_for_dialog "$mark" '.*ﾚｲｱｳﾄ' >/dev/null || { echo "FAIL: no layout file dialog"; stop_program; exit 1; }
xdotool type --delay 20 "$work/sales.qzLay"
xdotool key Return
designer=$(wait_for_window '^Sorvi見積書ﾚｲｱｳﾄ \[sales\]$' 300) || {
    echo "FAIL: the designer did not open sales"
    stop_program
    exit 1
}
import -window root "$artefacts/designer-from-sorvimax.png"
mark=$(log_mark)
estimating=$window
window=$designer
window_class=QzLayout
menu alt+f x
wait_for_log_after "$mark" '^program ended with 0$' || echo "FAIL: the designer started by Sorvimax did not end with 0"
window=$estimating
window_class=sorvimax
stop_program
JOURNEY
echo "$sorvimax" >"$work/sorvimax-path"
run_on_display
"$read_layout" "$work/sales.qzLay" >"$work/layout.txt" || fail "sales.qzLay is not a layout"
cat "$work/layout.txt"
# The rectangle: kind 2 at (200,200)-(600,400), z 0; the free string: kind
# 0 at left 200, top 600, z 1, size 120, its text and the default face.
sed -n 1p "$work/layout.txt" | grep -q '^paper 0 complete 1 ' || fail "not a whole B5 landscape layout"
sed -n 2p "$work/layout.txt" | awk -F '\t' '$1 == 2 && $2 == 200 && $3 == 200 && $4 == 600 && $5 == 400 && $6 == 0 { ok = 1 } END { exit !ok }' ||
    fail "the rectangle is not as drawn"
sed -n 3p "$work/layout.txt" | awk -F '\t' '$1 == 0 && $2 == 200 && $3 == 600 && $6 == 1 && $7 == 120 && $8 == "ABC-123" && $9 == "ＭＳ 明朝" { ok = 1 } END { exit !ok }' ||
    fail "the free string is not as typed"
[ "$(wc -l <"$work/layout.txt")" -eq 3 ] || fail "the layout holds more than the two objects"
grep -q '^FAIL' "$work/out.txt" && exit 1
grep -q '^designer ended with 0$' "$work/out.txt" || fail "the designer did not end with 0"
grep -q '^program ended with 0$' "$work/out.txt" || fail "Sorvimax did not end with 0"
echo "PASS"
