#!/bin/sh
# The list reports as a person prints them, on a real X display (Xvfb): the
# fixture estimate opened from the command line; File > データ印刷(&D) >
# 「実行予算書」 asks for the output target with the level to print, level 2
# and 「ﾌﾟﾘﾝﾀに出力」 send the report to the printer (a PDF file here, as
# SORVIMAX_PRINTER_PDF makes it), which shows the title, the project and
# the first row with its amount; 「詳細報告書」 to 「印刷ﾌﾟﾚﾋﾞｭｰ」 shows its
# preview; 「実行予算リスト」 to 「ｸﾘｯﾌﾟﾎﾞｰﾄﾞにﾃｷｽﾄ出力」 ends with the box that
# counts the lines of the expected text.
#
# Usage: ReportJourney.sh <sorvimax binary> <fixture folder> <artefact folder>
set -eu
program=$1
fixtures=$2
artefacts=$3
. "$(dirname "$0")/JourneySetup.sh"
for tool in pdftotext; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIPPED: $tool is missing"; exit 77; }
done
mkdir -p "$work/data"
cp "$fixtures/ReportSample.qzDat" "$work/data/report.qzDat"
# The lines of the cost-element list as the clipboard gets them.
lines=$(grep -c '' "$fixtures/ReportSample-budget-list.txt")
echo "$lines" >"$work/list-lines"

cat >"$work/journey.sh" <<'JOURNEY'
set -eu
program=$1 work=$2 artefacts=$3
. "$4"
export SORVIMAX_PRINTER_PDF="$work/printed.pdf"
lines=$(cat "$work/list-lines")
give_up() {
    echo "FAIL: $1"
    import -window root "$artefacts/report-failed.png" || true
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

start_program "$work/data/report.qzDat"
# A step that stops the journey on an error of its own ends the program too,
# which would otherwise keep the journey's output open.
trap 'kill "$first" 2>/dev/null || true' EXIT
wait_for_screen_ready 0 || give_up "the estimate's screen did not wait for input"

# File > データ印刷 > 実行予算書 (the first item), to the printer at level 2.
mark=$(log_mark)
shown=$mark
menu alt+f d Return
wait_for_dialog "$mark" '<実行予算書> 印刷先の指定' >/dev/null || give_up "no output-target dialog for the budget report"
tail -n +"$((mark + 1))" "$SORVIMAX_TEST_LOG" | grep -q '^dialog texts .*集計・印刷するレベル' ||
    echo "FAIL: the dialog shows no level label"
click UpDownSetLevel
xdotool key ctrl+a type 2
click PrinterRadioButton
import -window root "$artefacts/report-budget-setup.png"
mark=$(log_mark)
click OkBitBtn
wait_for_screen_ready "$mark" 600 || give_up "the budget report did not end"
for _ in $(seq 1 "$(tenths 300)"); do
    [ -s "$work/printed.pdf" ] && pdftotext -layout "$work/printed.pdf" "$work/printed.txt" 2>/dev/null && break
    sleep 0.1
done
[ -s "$work/printed.txt" ] || give_up "the printer got no pages"
cp "$work/printed.pdf" "$artefacts/report-budget-printed.pdf"
for text in 実行予算書 '工事名:市民会館改修工事' PAGE; do
    grep -q "$text" "$work/printed.txt" || echo "FAIL: the printed report lacks $text"
done
grep -Eq '建築工事 .* 210,000' "$work/printed.txt" || echo "FAIL: the printed report lacks the first row and its amount"
grep -q 'コンクリート' "$work/printed.txt" || echo "FAIL: level 2 was not printed"

# 詳細報告書 (the third item) to the preview.
mark=$(log_mark)
shown=$mark
menu alt+f d Down Down Return
wait_for_dialog "$mark" '<詳細報告書> 印刷先の指定' >/dev/null || give_up "no output-target dialog for the detailed report"
click PreviewRadioButton
mark=$(log_mark)
click OkBitBtn
shown=$mark
wait_for_dialog "$mark" 'Sorvi 詳細報告書 印刷ﾌﾟﾚﾋﾞｭｰ' >/dev/null || give_up "no preview of the detailed report"
import -window root "$artefacts/report-detailed-preview.png"
mark=$(log_mark)
click CloseButton
wait_for_screen_ready "$mark" 600 || give_up "the preview did not close"

# ４要素別実行予算書 > 実行予算リスト (its third item) to the clipboard.
mark=$(log_mark)
shown=$mark
menu alt+f d Down Down Down Right Down Down Return
wait_for_dialog "$mark" '<４要素別実行予算リスト> 印刷先の指定' >/dev/null || give_up "no output-target dialog for the list"
click ClipBoardRadioButton
mark=$(log_mark)
click OkBitBtn
wait_for_dialog "$mark" 'Sorvi ４要素別実行予算リスト' >/dev/null || give_up "no box after the clipboard text"
tail -n +"$((mark + 1))" "$SORVIMAX_TEST_LOG" | grep -q "^dialog texts .*ｸﾘｯﾌﾟﾎﾞｰﾄﾞに ${lines}行 ${lines}ﾃﾞｰﾀ書き込みました" ||
    echo "FAIL: the box does not count ${lines} lines"
import -window root "$artefacts/report-list-clipboard.png"
# The box, the active window, closes with Return.
before=$(program_windows)
xdotool key Return
wait_for_program_windows -lt "$before" || echo "FAIL: the box stayed open"
stop_program
JOURNEY

run_on_display
grep -q "^FAIL" "$work/out.txt" && fail "see above"
grep -q "program ended with 0" "$work/out.txt" || fail "the program did not end with 0"
echo "PASSED: report journey (screenshots in $artefacts)"
