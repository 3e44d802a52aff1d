#!/bin/sh
# The estimate print as a person uses it, on a real X display (Xvfb), in a
# new data folder: the program's first start puts the shipped A4 estimate
# layout there (the layout folder of a new installation), beside which lies
# a fixture layout. With the fixture estimate open: File >
# "PDF形式で出力/メール送信" lists both layouts with the shipped one already
# chosen (nothing is stored before the first print); 「PDF保存」 and a name
# typed into the save dialog write the PDF and show
# the notice 「PDF保存」 with the path and "を出力しました."; OK with both of
# its boxes checked starts the desktop's opener with the PDF's absolute path
# and the mail program with the subject "<project> お見積書" and the PDF
# attached (stand-ins for xdg-open and xdg-email first on PATH record their
# arguments, one a line). File > "見積書の印刷(&P)", 「ﾌﾟﾚﾋﾞｭｰ(&V)」: the
# preview of the first page; then 「印刷(&P)」 with two copies: the printer
# (a PDF file, as SORVIMAX_PRINTER_PDF makes it) gets twice the pages of
# the PDF. A screenshot of each step.
#
# Usage: EstimatePrintJourney.sh <sorvimax binary> <estimate file> <layout
#        fixtures folder> <artefact folder>
set -eu
program=$1
estimate=$2
fixtures=$3
artefacts=$4
. "$(dirname "$0")/JourneySetup.sh"
mkdir -p "$work/data" "$work/bin"
cp "$estimate" "$work/data/estimate.qzDat"
# The data folder holds only the fixture layout before the first start.
cp "$fixtures/見積書A4横.qzLay" "$work/home/"
# The stand-ins record their arguments in a file of their own each.
for stand_in in xdg-open xdg-email; do
    cat >"$work/bin/$stand_in" <<STANDIN
#!/bin/sh
for argument; do printf '%s\n' "\$argument"; done >"$work/$stand_in.part"
mv "$work/$stand_in.part" "$work/$stand_in.txt"
STANDIN
    chmod +x "$work/bin/$stand_in"
done

cat >"$work/journey.sh" <<'JOURNEY'
set -eu
program=$1 work=$2 artefacts=$3
. "$4"
export PATH="$work/bin:$PATH" SORVIMAX_PRINTER_PDF="$work/printed.pdf"
give_up() {
    echo "FAIL: $1"
    import -window root "$artefacts/estimate-print-failed.png" || true
    kill "$first" 2>/dev/null || true
    exit 1
}
title='<見積書> 印刷条件の設定'
# click <control>: clicks the control of the dialog shown after "shown"
# (a log mark), as the test log placed it ("at <control> <x> <y>").
click() {
    wait_for_log_after "$shown" "^at $1 " || give_up "no place of $1"
    place=$(tail -n +"$((shown + 1))" "$SORVIMAX_TEST_LOG" | grep -E "^at $1 " | tail -n 1 | cut -d' ' -f3-)
    xdotool mousemove $place click 1
}
# texts_after <mark>: the texts of the dialogs shown after mark.
texts_after() {
    tail -n +"$(($1 + 1))" "$SORVIMAX_TEST_LOG" | grep '^dialog texts '
}

start_program "$work/data/estimate.qzDat"
trap 'kill "$first" 2>/dev/null || true' EXIT
wait_for_screen_ready 0 || give_up "the estimate's screen did not wait for input"

# File > PDF形式で出力/メール送信: the sixth item of the File menu that can
# be chosen (上書き保存 is off for an unchanged estimate).
mark=$(log_mark)
menu alt+f Home Down Down Down Down Down Return
dialog=$(wait_for_dialog "$mark" "$title") || give_up "the PDF command showed no set-up dialog"
# Both layouts in the list (Alt+Down opens it), the shipped one second.
before=$(program_window_ids)
xdotool key alt+Down
for _ in $(seq 1 "$(tenths 300)"); do
    [ "$(program_window_ids)" != "$before" ] && break
    sleep 0.1
done
[ "$(program_window_ids)" != "$before" ] || echo "FAIL: the layout list did not open"
import -window root "$artefacts/estimate-print-layouts.png"
# The list closed again; the box keeps the shipped layout it showed.
xdotool key Escape
for _ in $(seq 1 "$(tenths 300)"); do
    [ "$(program_window_ids)" = "$before" ] && break
    sleep 0.1
done
[ "$(program_window_ids)" = "$before" ] || give_up "the layout list stayed open"
import -window "$dialog" "$artefacts/estimate-print-pdf-setup.png"
# Enter: 「PDF保存」, the default button of the PDF command.
mark=$(log_mark)
xdotool key Return
wait_for_dialog "$mark" 'PDF形式での出力' >/dev/null || give_up "no save dialog for the PDF file"
import -window root "$artefacts/estimate-print-save-dialog.png"
xdotool type --delay 30 "$work/data/estimate-out"
mark=$(log_mark)
shown=$mark
xdotool key Return
notice=$(wait_for_dialog "$mark" 'PDF保存' 600) || give_up "no PDF notice"
texts_after "$mark" | grep -qF "$work/data/estimate-out.pdf | を出力しました." ||
    echo "FAIL: the notice does not show the path and を出力しました."
texts_after "$mark" | grep -qF 'メーラーを起動する | AcrobatReaderを起動する' ||
    echo "FAIL: the notice does not show its two boxes"
import -window "$notice" "$artefacts/estimate-print-notice.png"
# Both boxes are checked in a new installation: OK.
mark=$(log_mark)
click BitBtn1
wait_until_gone '^PDF保存$' || give_up "the notice stayed open"
for _ in $(seq 1 "$(tenths 300)"); do
    [ -s "$work/xdg-open.txt" ] && [ -s "$work/xdg-email.txt" ] && break
    sleep 0.1
done
[ -s "$work/xdg-open.txt" ] || echo "FAIL: the PDF was not opened"
[ -s "$work/xdg-email.txt" ] || echo "FAIL: the PDF was not mailed"
wait_for_screen_ready "$mark" 600 || give_up "the estimate's screen did not wait for input after the PDF"

# File > 見積書の印刷, 「ﾌﾟﾚﾋﾞｭｰ(&V)」: the preview of the first page.
mark=$(log_mark)
menu alt+f p
wait_for_dialog "$mark" "$title" >/dev/null || give_up "File > 見積書の印刷 showed no set-up dialog"
mark=$(log_mark)
shown=$mark
xdotool key alt+v
wait_for_dialog "$mark" 'Sorvi 見積書 印刷ﾌﾟﾚﾋﾞｭｰ' 600 >/dev/null || give_up "no preview of the estimate"
import -window root "$artefacts/estimate-print-preview.png"
mark=$(log_mark)
click CloseButton
wait_for_screen_ready "$mark" 600 || give_up "the preview did not close"

# 「印刷(&P)」 with two copies (the fourteenth control after the layout
# list).
mark=$(log_mark)
menu alt+f p
dialog=$(wait_for_dialog "$mark" "$title") || give_up "the set-up dialog did not open again"
for _ in $(seq 1 14); do xdotool key Tab; done
xdotool key Up
import -window "$dialog" "$artefacts/estimate-print-two-copies.png"
mark=$(log_mark)
xdotool key alt+p
wait_until_gone "^$title" || give_up "印刷 did not close the set-up dialog"
wait_for_screen_ready "$mark" 600 || give_up "the print did not end"
for _ in $(seq 1 "$(tenths 300)"); do
    pdfinfo "$work/printed.pdf" >/dev/null 2>&1 && break
    sleep 0.1
done
stop_program
JOURNEY

run_on_display
grep -q "^FAIL" "$work/out.txt" && fail "see above"
grep -q "program ended with 0" "$work/out.txt" || fail "the program did not end with 0"

# The shipped layout was taken: "見積書A4縦" in CP932, as the settings file
# writes its bytes (縦 is 8F 63).
grep -qiE '^LayoutFile=s:%8C%A9%90%CF%8F%91A4%8F(%63|c)$' "$work/config/Sorvimax/settings.ini" ||
    fail "the prints did not go through the shipped layout 見積書A4縦"
pdf="$work/data/estimate-out.pdf"
[ -s "$pdf" ] || fail "no PDF file was written"
cp "$pdf" "$artefacts/estimate-print.pdf"
qpdf --check "$pdf" >"$work/qpdf.txt" 2>&1 || {
    cat "$work/qpdf.txt"
    fail "qpdf finds the PDF broken"
}
pdftotext -layout "$pdf" "$work/pdf.txt"
grep -q 'テスト工事' "$work/pdf.txt" || fail "the PDF lacks the project name"
grep -Eq '建築工事 .*333,599' "$work/pdf.txt" || fail "the PDF lacks the row 建築工事 and its amount"
pdfinfo "$pdf" | grep -q '^Title: *テスト工事 お見積書$' || fail "the PDF's title is not テスト工事 お見積書"

# The opener got the PDF's absolute path as its one argument; the mail
# program its subject, body and the same path, each its own argument.
printf '%s\n' "$pdf" >"$work/expected-open.txt"
cmp -s "$work/xdg-open.txt" "$work/expected-open.txt" || {
    cat "$work/xdg-open.txt"
    fail "xdg-open did not get the PDF's path alone"
}
printf '%s\n' --utf8 --subject 'テスト工事 お見積書' --body '株式会社サンプル 様' --attach "$pdf" \
    >"$work/expected-mail.txt"
cmp -s "$work/xdg-email.txt" "$work/expected-mail.txt" || {
    cat "$work/xdg-email.txt"
    fail "xdg-email did not get the subject, the body and the PDF"
}

pages=$(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')
printed=$(pdfinfo "$work/printed.pdf" 2>/dev/null | sed -n 's/^Pages: *//p')
cp "$work/printed.pdf" "$artefacts/estimate-print-printed.pdf" 2>/dev/null || true
[ "${printed:-0}" -eq $((pages * 2)) ] || fail "two copies printed ${printed:-no} pages, not twice $pages"
# The notice's boxes are kept for the next start.
grep -qi '^PDFWriteEndFormParams=b:0100000001000000$' "$work/config/Sorvimax/settings.ini" ||
    fail "the notice's boxes were not kept"
echo "PASSED: estimate print journey (screenshots in $artefacts)"
