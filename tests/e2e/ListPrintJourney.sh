#!/bin/sh
# The explorer's printed list of estimate files and its column-order dialog
# as a person uses them, on a real X display (Xvfb): File > 既存の見積書を開く
# shows the explorer on a folder of three estimates; Ctrl+A selects them all
# and the print button asks for the output target "<見積書一覧表> 印刷先の指定";
# 「印刷ﾌﾟﾚﾋﾞｭｰ」 shows the list's preview, which Escape closes; the printer (a
# PDF file here, as SORVIMAX_PRINTER_PDF makes it) gets the page with the
# three projects. The column-order button shows "表示順序の設定"; the arrow
# down moves 工事名称 below 顧客名称 and OK lists the rows again in the new
# order, which the settings hold when the program has ended.
#
# Usage: ListPrintJourney.sh <sorvimax binary> <fixture folder> <artefact folder>
set -eu
program=$1
fixtures=$2
artefacts=$3
. "$(dirname "$0")/JourneySetup.sh"
for tool in pdftotext qpdf; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIPPED: $tool is missing"; exit 77; }
done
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
export SORVIMAX_PRINTER_PDF="$work/printed.pdf"
give_up() {
    echo "FAIL: $1"
    import -window root "$artefacts/list-print-failed.png" || true
    kill "$first" 2>/dev/null || true
    exit 1
}

# The last place the test log gave for a name ("explorer button
# FilePrintButton", "at OkBitBtn"): "x y" on the screen.
place_of() {
    grep -F "$1 " "$SORVIMAX_TEST_LOG" | tail -n 1 | awk '{ print $(NF - 1), $NF }'
}
# click_at <name>: clicks the place the log gave last for the name.
click_at() {
    set -- $(place_of "$1")
    [ $# -eq 2 ] || give_up "no place for $1"
    xdotool mousemove "$1" "$2" click 1
}
# print_to <radio button>: the print button, the output target, OK.
print_to() {
    mark=$(log_mark)
    click_at "explorer button FilePrintButton"
    wait_for_dialog "$mark" '<見積書一覧表> 印刷先の指定' >/dev/null || give_up "no output-target dialog"
    wait_for_log_after "$mark" "^at $1 " || give_up "no place of $1"
    click_at "at $1"
    click_at "at OkBitBtn"
}

start_program
wait_for_start_menu || give_up "no start menu"
before=$(program_windows)
xdotool key Escape
wait_for_program_windows -lt "$before" || give_up "the start menu stayed open"

mark=$(log_mark)
menu alt+f o || give_up "the file menu did not open"
wait_for_log_after "$mark" '^explorer rows: souko.qzDat tenpo.qzDat honsha.qzDat$' ||
    give_up "the explorer did not list the three estimates"
wait_for_log_after "$mark" '^explorer shown$' || give_up "the explorer did not say where its controls are"
explorer=$(wait_for_window '^Sorvimax Explorer$') || give_up "no explorer window"

# A click on the first row gives the list the keys; Ctrl+A selects all.
mark=$(log_mark)
click_at "explorer row 1"
wait_for_log_after "$mark" '^explorer selected 1$' || give_up "the click selected no row"
xdotool key ctrl+a
wait_for_log_after "$mark" '^explorer selected 3$' || give_up "Ctrl+A did not select the three rows"
wait_for_log_after "$mark" '^explorer print on$' || give_up "the print button was not enabled by the selection"

# To the preview, then Escape.
print_to PreviewRadioButton
wait_for_dialog "$mark" 'Sorvi 見積書一覧表 印刷ﾌﾟﾚﾋﾞｭｰ' >/dev/null || give_up "no preview of the list"
import -window root "$artefacts/list-preview.png"
xdotool key Escape
wait_for_log_after "$mark" '^explorer list printed$' || give_up "the preview did not close"

# To the printer.
mark=$(log_mark)
print_to PrinterRadioButton
wait_for_log_after "$mark" '^explorer list printed$' 600 || give_up "the print did not end"
qpdf --check "$work/printed.pdf" >"$work/qpdf.txt" 2>&1 || { cat "$work/qpdf.txt"; give_up "the printed PDF is broken"; }
pdftotext -layout "$work/printed.pdf" "$work/printed.txt" || give_up "the printed PDF cannot be read"
cp "$work/printed.pdf" "$artefacts/list-printed.pdf"
# pdftotext spaces the words by where they stand: the page number's blanks
# may come out more or fewer.
for text in 見積書一覧表 'PAGE +1$' 倉庫新築工事 店舗内装工事 本社ビル改修工事; do
    grep -Eq "$text" "$work/printed.txt" || echo "FAIL: the printed list lacks $text"
done

# The column order: 工事名称 down below 顧客名称, OK.
mark=$(log_mark)
click_at "explorer button SetColumnOrderButton"
dialog=$(wait_for_dialog "$mark" '表示順序の設定') || give_up "no column-order dialog"
import -window "$dialog" "$artefacts/column-order.png"
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool mousemove "$((X + 171))" "$((Y + 115))" click 1
mark=$(log_mark)
click_at "at OkButton"
wait_for_log_after "$mark" '^explorer rows: souko.qzDat tenpo.qzDat honsha.qzDat$' ||
    give_up "OK did not list the rows again"
wait_for_log_after "$mark" '^explorer header 顧客名称 ' || give_up "the headers were not shown again"
set -- $(place_of "explorer header 顧客名称")
[ $# -eq 2 ] || give_up "no place for 顧客名称"
customer_x=$1
set -- $(place_of "explorer header 工事名称")
[ "$customer_x" -lt "$1" ] || echo "FAIL: 顧客名称 does not stand left of 工事名称"
import -window "$explorer" "$artefacts/list-reordered.png"
stop_program
JOURNEY

run_on_display
grep -q "^FAIL" "$work/out.txt" && fail "see above"
grep -q "program ended with 0" "$work/out.txt" || fail "the program did not end with 0"
settings="$work/config/Sorvimax/settings.ini"
grep -qi '^SelectEstimFileFormColumnOrder=b:0100000000000000020000000300000004000000' "$settings" || {
    cat "$settings"
    fail "the column order was not kept"
}
echo "PASSED: list print journey (screenshots in $artefacts)"
