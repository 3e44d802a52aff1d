#!/bin/sh
# The vendor, materials and cost-element reports as a person prints them, on
# a real X display (Xvfb): the fixture estimate opened from the command line
# with the fixture vendor master in the data folder; File > データ印刷(&D) >
# 業者集計表 > 「業者集計明細表」 to the printer (a PDF file here, as
# SORVIMAX_PRINTER_PDF makes it) shows both vendors' headings, the rows
# without a vendor closed by 「その他業者 合計」 and the grand total;
# 「材料調書」 to the preview shows the report with its site headers;
# ４要素別実行予算書 > 「実行予算総括表」 asks for the work-type level, and at
# level 2 the printer gets both lists and the budget total. The reports
# leave the estimate as it was: File > 見積書の上書き保存 stays off (nothing
# to save), and the estimate saved under a new name with File >
# 見積書に名前を付けて保存 reads with the same totals and rows as before.
#
# Usage: VendorReportJourney.sh <sorvimax binary> <fixture folder> <read_estimate binary> <artefact folder>
set -eu
program=$1
fixtures=$2
reader=$3
artefacts=$4
. "$(dirname "$0")/JourneySetup.sh"
for tool in pdftotext; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIPPED: $tool is missing"; exit 77; }
done
mkdir -p "$work/data"
cp "$fixtures/ListReportSample.qzDat" "$work/data/vendors.qzDat"
# The vendor master where the program looks for it: the layout folder,
# which is the data folder until the settings name another.
cp "$fixtures/vendors/業者.txt" "$work/home/業者.txt"
"$reader" "$work/data/vendors.qzDat" >"$work/before.txt" || fail "the fixture estimate cannot be read"
printf '%s\n' "$reader" >"$work/reader"

cat >"$work/journey.sh" <<'JOURNEY'
set -eu
program=$1 work=$2 artefacts=$3
. "$4"
export SORVIMAX_PRINTER_PDF="$work/printed.pdf"
give_up() {
    echo "FAIL: $1"
    import -window root "$artefacts/vendor-report-failed.png" || true
    kill "$first" 2>/dev/null || true
    exit 1
}

# click <control>: clicks the control of the dialog shown after "shown"
# (a log mark), as the test log placed it ("at <control> <x> <y>").
click() {
    wait_for_log_after "$shown" "^at $1 " || give_up "no place of $1"
    place=$(tail -n +"$((shown + 1))" "$SORVIMAX_TEST_LOG" | grep -E "^at $1 " | tail -n 1 | cut -d' ' -f3-)
    xdotool mousemove $place click 1
}

# printed <name>: waits until the printer's PDF file can be read as text,
# keeps it as artefacts/<name>.pdf and its text as work/<name>.txt, and
# moves it aside for the next print.
printed() {
    for _ in $(seq 1 "$(tenths 300)"); do
        [ -s "$work/printed.pdf" ] && pdftotext -layout "$work/printed.pdf" "$work/$1.txt" 2>/dev/null && break
        sleep 0.1
    done
    [ -s "$work/$1.txt" ] || give_up "the printer got no pages for $1"
    cp "$work/printed.pdf" "$artefacts/$1.pdf"
    rm -f "$work/printed.pdf"
}

start_program "$work/data/vendors.qzDat"
# A step that stops the journey on an error of its own ends the program too,
# which would otherwise keep the journey's output open.
trap 'kill "$first" 2>/dev/null || true' EXIT
wait_for_screen_ready 0 || give_up "the estimate's screen did not wait for input"

# File > データ印刷 > 業者集計表 (the fifth item) > 業者集計明細表 (its second),
# to the printer.
mark=$(log_mark)
shown=$mark
menu alt+f d Down Down Down Down Right Down Return
wait_for_dialog "$mark" '<業者集計明細表> 印刷先の指定' >/dev/null || give_up "no output-target dialog for the vendor detail"
click PrinterRadioButton
import -window root "$artefacts/vendor-detail-setup.png"
mark=$(log_mark)
click OkBitBtn
wait_for_screen_ready "$mark" 600 || give_up "the vendor detail did not end"
printed vendor-detail-printed
for text in 業者集計明細表 '工事名:市民会館改修工事' 'B 北辰鉄工' 'A1 東和建材' 'その他業者 合計' '合 計 .*325,000'; do
    grep -Eq "$text" "$work/vendor-detail-printed.txt" || echo "FAIL: the printed vendor detail lacks $text"
done
# The shorter code first, the rows without a vendor last.
order=$(grep -nE '^ *(B 北辰鉄工|A1 東和建材|その他業者)$' "$work/vendor-detail-printed.txt" | cut -d: -f2 | tr -s ' ' | tr '\n' '/')
[ "$order" = "B 北辰鉄工/A1 東和建材/ その他業者/" ] || [ "$order" = " B 北辰鉄工/ A1 東和建材/ その他業者/" ] ||
    echo "FAIL: the vendor headings come in the order $order"

# 材料調書 (the second item) to the preview.
mark=$(log_mark)
shown=$mark
menu alt+f d Down Return
wait_for_dialog "$mark" '<材料調書> 印刷先の指定' >/dev/null || give_up "no output-target dialog for the materials report"
click PreviewRadioButton
mark=$(log_mark)
click OkBitBtn
shown=$mark
wait_for_dialog "$mark" 'Sorvi 材料調書 印刷ﾌﾟﾚﾋﾞｭｰ' >/dev/null || give_up "no preview of the materials report"
import -window root "$artefacts/vendor-materials-preview.png"
mark=$(log_mark)
click CloseButton
wait_for_screen_ready "$mark" 600 || give_up "the preview did not close"

# ４要素別実行予算書 (the fourth item) > 実行予算総括表 (its first) at level 2,
# to the printer.
mark=$(log_mark)
shown=$mark
menu alt+f d Down Down Down Right Return
wait_for_dialog "$mark" '<４要素別実行予算総括書> 印刷先の指定' >/dev/null || give_up "no output-target dialog for the summary"
tail -n +"$((mark + 1))" "$SORVIMAX_TEST_LOG" | grep -q '^dialog texts .*  "工種"の階層' ||
    echo "FAIL: the dialog shows no work-type level label"
click UpDownSetLevel
xdotool key ctrl+a type 2
click PrinterRadioButton
import -window root "$artefacts/vendor-summary-setup.png"
mark=$(log_mark)
click OkBitBtn
wait_for_screen_ready "$mark" 600 || give_up "the summary did not end"
printed vendor-summary-printed
for text in ４要素別実行予算総括書 '直 *接 *工 *事 *費 *内 *訳' '経 *費 *内 *訳' '予算合計 .*325,000' '予算\(直工費\) .*295,000' 〔直工費合計〕; do
    grep -Eq "$text" "$work/vendor-summary-printed.txt" || echo "FAIL: the printed summary lacks $text"
done

# The reports changed nothing: File > 見積書の上書き保存 stays off, so
# there is nothing to save over the file; File > 見積書に名前を付けて保存
# writes the estimate as the reports left it to a new file, read below.
wait_for_action ActionFileSave off || echo "FAIL: the reports left the estimate changed"
menu alt+f
import -window root "$artefacts/vendor-file-menu.png"
mark=$(log_mark)
xdotool key a
wait_for_dialog "$mark" 'Sorvi見積書データファイル名を付けて保存' >/dev/null || give_up "no save dialog"
import -window root "$artefacts/vendor-save-dialog.png"
xdotool type --delay 30 "$work/data/saved.qzDat"
xdotool key Return
for _ in $(seq 1 "$(tenths 300)"); do [ -s "$work/data/saved.qzDat" ] && break; sleep 0.1; done
[ -s "$work/data/saved.qzDat" ] || echo "FAIL: Save As wrote no file"
stop_program
for file in vendors saved; do
    "$(cat "$work/reader")" "$work/data/$file.qzDat" >"$work/$file.txt" || echo "FAIL: $file.qzDat cannot be read after the reports"
    cmp -s "$work/before.txt" "$work/$file.txt" || {
        diff "$work/before.txt" "$work/$file.txt"
        echo "FAIL: $file.qzDat differs from the estimate before the reports"
    }
done
JOURNEY

run_on_display
grep -q "^FAIL" "$work/out.txt" && fail "see above"
grep -q "program ended with 0" "$work/out.txt" || fail "the program did not end with 0"
echo "PASSED: vendor report journey (screenshots in $artefacts)"
