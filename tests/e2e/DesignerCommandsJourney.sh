#!/bin/sh
# The layout designer's dialog commands as a person uses them, on a real X
# display (Xvfb): a layout made for the journey (a horizontal line, four
# "[実行金額]" fields and the free string "見積書" on the cover) opened from
# the command line; the line clicked and given width 3 in the width dialog;
# the paper set to A4 landscape with a left margin of 12.34 mm; the page
# moved 12.3 mm to the left after the question; the layout saved with
# Ctrl+S; the style, paint, line auto-arrange and version dialogs opened and
# closed; and the layout printed through the print dialog on the designer's
# printer, which QZLAYOUT_PRINT_FILE puts on PDF output. The saved layout is
# read back with the layout reader and the PDF checked with pdfinfo and
# pdftotext. Screenshots of each dialog and of the question are kept.
#
# Usage: DesignerCommandsJourney.sh <sorvimax binary> <QzLayout binary> <read_layout> <write_layout> <artefact folder>
set -eu
program=$2
read_layout=$3
write_layout=$4
artefacts=$5
. "$(dirname "$0")/JourneySetup.sh"
for tool in pdfinfo pdftotext; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIPPED: $tool is missing (poppler-utils)"; exit 77; }
done

# The fixture: kind, left, top, right, bottom, insert-data type, size, text.
tab=$(printf '\t')
"$write_layout" "$work/fixture.qzLay" <<FIXTURE || fail "the fixture could not be written"
1${tab}200${tab}300${tab}1200${tab}300${tab}0${tab}0${tab}
4${tab}200${tab}500${tab}500${tab}540${tab}34${tab}100${tab}
4${tab}200${tab}560${tab}500${tab}600${tab}34${tab}100${tab}
4${tab}200${tab}620${tab}500${tab}660${tab}34${tab}100${tab}
4${tab}200${tab}680${tab}500${tab}720${tab}34${tab}100${tab}
0${tab}200${tab}1000${tab}800${tab}1100${tab}0${tab}240${tab}見積書
FIXTURE

cat >"$work/journey.sh" <<'JOURNEY'
set -eu
program=$1 work=$2 artefacts=$3
. "$4"
window_name='^Sorvi見積書ﾚｲｱｳﾄ'
window_class=QzLayout
export QZLAYOUT_PRINT_FILE="$work/printed.pdf"

widget() {
    grep -m 1 "^widget $1 " "$SORVIMAX_TEST_LOG" | cut -d' ' -f3-
}
click_widget() {
    set -- $(widget "$1")
    xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1
}
# die <reason>: the journey fails; the designer is ended so that nothing
# waits for it.
die() {
    echo "FAIL: $*"
    tail -n 5 "$SORVIMAX_TEST_LOG"
    import -window root "$artefacts/commands-failed.png" || true
    kill "$first" 2>/dev/null || true
    exit 1
}
state_after() {
    wait_for_log_after "$1" "^state $2" || die "no state $2"
}
# dialog_after <mark> <title> <screenshot>: waits for the dialog and keeps
# a picture of the screen with it.
dialog_after() {
    wait_for_dialog "$1" "$2" >/dev/null || die "no dialog $2"
    import -window root "$artefacts/$3.png"
}
# close_dialog <key>: a key that closes the dialog on top; waits until it
# has gone.
close_dialog() {
    jd_before=$(program_windows)
    xdotool key "$1"
    wait_for_program_windows -lt "$jd_before" || die "the dialog stayed after $1"
}

start_program "$work/fixture.qzLay"
wait_for_log_after 0 '^widget PaintBox1 ' || die "the canvas was not shown"
import -window root "$artefacts/commands-opened.png"

# The line, at its witness pixel (canvas 300, 150: 0.1 mm 600, 300).
mark=$(log_mark)
set -- $(widget PaintBox1)
xdotool mousemove --sync $(($1 + 300)) $(($2 + 150)) click 1
state_after "$mark" 'modified=0 objects=6 selected=0 '

# The width button: width 3, OK.
mark=$(log_mark)
click_widget SetLineWidthMenu
dialog_after "$mark" '線の太さの設定' commands-width-dialog
xdotool key ctrl+a
xdotool type --delay 50 3
mark=$(log_mark)
close_dialog Return
state_after "$mark" 'modified=1 objects=6 selected=0 '

# The style and paint dialogs, cancelled.
mark=$(log_mark)
click_widget SetLineStyleMenu
dialog_after "$mark" '線の種類の設定' commands-style-dialog
close_dialog Escape
mark=$(log_mark)
click_widget SetPaintColorMenu
dialog_after "$mark" '塗りつぶし色の設定' commands-paint-dialog
close_dialog Escape

# The line auto-arrange from the tools menu, cancelled.
mark=$(log_mark)
menu alt+t Up Up Return
dialog_after "$mark" '直線の自動整列' commands-arrange-line-dialog
close_dialog Escape

# Settings > Paper settings: A4 landscape, left margin 12.34, OK.
mark=$(log_mark)
menu alt+l Down Down Down Down Down Down Return
dialog_after "$mark" '用紙の設定' commands-paper-dialog
xdotool key End Tab ctrl+a
xdotool type --delay 50 12.34
import -window root "$artefacts/commands-paper-typed.png"
mark=$(log_mark)
close_dialog Return
state_after "$mark" 'modified=1 objects=6 selected=-1 '
import -window root "$artefacts/commands-a4-landscape.png"

# Tools > Move all: X -12.3, OK, and Yes to the question.
mark=$(log_mark)
menu alt+t Up Return
dialog_after "$mark" '全体の一括移動' commands-move-dialog
xdotool key ctrl+a
xdotool type --delay 50 -- -12.3
mark=$(log_mark)
xdotool key Return
dialog_after "$mark" 'QzLayout$' commands-move-question
grep -q 'X方向に-12.3mm Y方向に0mm移動します' "$SORVIMAX_TEST_LOG" || echo "FAIL: the question does not name the distances"
close_dialog Return
import -window root "$artefacts/commands-moved.png"

# Ctrl+S saves under the layout's name.
mark=$(log_mark)
focus_main_window
xdotool key ctrl+s
state_after "$mark" 'modified=0 '

# Help > Version.
mark=$(log_mark)
menu alt+h v
dialog_after "$mark" 'QzLayoutのﾊﾞｰｼﾞｮﾝ情報' commands-version-dialog
close_dialog Return

# File > Print: the print dialog, Print.
mark=$(log_mark)
menu alt+f p
wait_for_dialog "$mark" '.+' >/dev/null || die "no print dialog"
import -window root "$artefacts/commands-print-dialog.png"
close_dialog Return
for _ in $(seq 1 "$(tenths 300)"); do
    [ -s "$work/printed.pdf" ] && pdfinfo "$work/printed.pdf" >/dev/null 2>&1 && break
    sleep 0.1
done

mark=$(log_mark)
menu alt+f x
wait_until_ended 300 || echo "FAIL: the designer did not end"
wait "$first" && echo "designer ended with 0" || echo "FAIL: the designer ended with $?"
JOURNEY
run_on_display
grep -q '^FAIL' "$work/out.txt" && exit 1
grep -q '^designer ended with 0$' "$work/out.txt" || fail "the designer did not end with 0"

"$read_layout" "$work/fixture.qzLay" >"$work/layout.txt" || fail "fixture.qzLay is no longer a layout"
cat "$work/layout.txt"
# A4 landscape, left margin 123; the line of width 3; every object 123
# further left than it was made (left 200).
sed -n 1p "$work/layout.txt" | grep -q '^paper 2 complete 1 margins 123 0$' || fail "the paper settings were not saved"
[ "$(wc -l <"$work/layout.txt")" -eq 7 ] || fail "the layout does not hold its six objects"
sed -n 2p "$work/layout.txt" | awk -F '\t' '$1 == 1 && $2 == 77 && $4 == 1077 && $10 == 3 { ok = 1 } END { exit !ok }' ||
    fail "the line is not of width 3 at its new place"
tail -n +3 "$work/layout.txt" | awk -F '\t' '$2 != 77 { bad = 1 } END { exit bad }' || fail "an object was not moved 12.3 mm"

pdfinfo "$work/printed.pdf" >"$work/pdfinfo.txt" || fail "no PDF was printed"
cat "$work/pdfinfo.txt"
grep -q '^Pages: *1$' "$work/pdfinfo.txt" || fail "the print is not one page"
awk '/^Page size:/ { if ($3 > 840 && $3 < 843 && $5 > 594 && $5 < 597) ok = 1 } END { exit !ok }' "$work/pdfinfo.txt" ||
    fail "the page is not A4 landscape"
pdftotext "$work/printed.pdf" - | grep -q '見積書' || fail "the printed page does not hold 見積書"
cp "$work/printed.pdf" "$artefacts/commands-printed.pdf"
echo "PASS"
