#!/bin/sh
# The estimate print's set-up dialog as a person uses it, on a real X
# display (Xvfb), with an estimate open and two layouts (A4 and B5
# landscape) in the layout folder: File > "見積書の印刷(&P)" shows
# "<見積書> 印刷条件の設定" with both layouts listed and 「印刷(&P)」 the
# default; 表紙 unchecked and two copies, then Escape; opened again it
# shows what was stored (表紙 checked, one copy); the B5 layout chosen, 表紙
# unchecked and Enter (印刷) store "LayoutFile" and the 96-byte
# "EstimPrintParam"; the PDF command offers only 「PDF保存」 and
# 「キャンセル」; with the layout folder renamed away the command warns that
# the folder cannot be reached. The print from Enter goes to the printer
# (a PDF file, as SORVIMAX_PRINTER_PDF makes it). A screenshot of each step.
#
# Usage: PrintSetupJourney.sh <sorvimax binary> <estimate file> <layout
#        fixtures folder> <artefact folder>
set -eu
program=$1
estimate=$2
fixtures=$3
artefacts=$4
. "$(dirname "$0")/JourneySetup.sh"
mkdir -p "$work/data" "$work/layouts"
cp "$estimate" "$work/data/estimate.qzDat"
export SORVIMAX_PRINTER_PDF="$work/printed.pdf"
cp "$fixtures/見積書A4横.qzLay" "$fixtures/見積書B5横.qzLay" "$work/layouts/"
cat >"$work/config/Sorvimax/settings.ini" <<SETTINGS
[HKEY_CURRENT_USER\\Software\\Ranvik\\Sorvimax\\3.0]
LayoutFolder=s:$work/layouts/
SETTINGS

cat >"$work/journey.sh" <<'JOURNEY'
set -eu
program=$1 work=$2 artefacts=$3
. "$4"
# give_up <reason>: keeps the display as artefacts/print-setup-failed.png,
# ends the program and fails.
give_up() {
    echo "FAIL: $1"
    import -window root "$artefacts/print-setup-failed.png" || true
    kill "$first" 2>/dev/null || true
    exit 1
}
title='<見積書> 印刷条件の設定'

# open_set_up <menu keys...>: the command from the File menu; prints the
# dialog's window once it took the keys.
open_set_up() {
    os_mark=$(log_mark)
    menu alt+f "$@" || return 1
    wait_for_dialog "$os_mark" "$title"
}
# close_set_up <key>: presses the key in the dialog and waits until it is
# gone and the estimate's screen waits for input again.
close_set_up() {
    cs_mark=$(log_mark)
    xdotool key "$1"
    wait_until_gone "^$title" || return 1
    wait_for_screen_ready "$cs_mark"
}

start_program "$work/data/estimate.qzDat"
wait_for_screen_ready 0 || give_up "the estimate's screen did not wait for input"

dialog=$(open_set_up p) || give_up "File > 見積書の印刷 showed no set-up dialog"
grep -F "dialog texts" "$SORVIMAX_TEST_LOG" | tail -n 1 | grep -qF '印刷(&P)' ||
    echo "FAIL: the dialog's buttons are not listed"
import -window "$dialog" "$artefacts/print-setup-first.png"
# The layout list opened with Alt+Down: both layouts.
before=$(program_window_ids)
xdotool key alt+Down
for _ in $(seq 1 "$(tenths 300)"); do
    [ "$(program_window_ids)" != "$before" ] && break
    sleep 0.1
done
[ "$(program_window_ids)" != "$before" ] || echo "FAIL: the layout list did not open"
import -window root "$artefacts/print-setup-layouts.png"
xdotool key Escape
# 表紙 unchecked (the first box after the layout list), two copies (the
# thirteenth control after it).
xdotool key Tab space
for _ in $(seq 1 13); do xdotool key Tab; done
xdotool key Up
import -window "$dialog" "$artefacts/print-setup-changed.png"
close_set_up Escape || give_up "Escape did not close the set-up dialog"

# Opened again: what was stored, not what was cancelled.
dialog=$(open_set_up p) || give_up "the set-up dialog did not open again"
import -window "$dialog" "$artefacts/print-setup-again.png"
# The B5 layout (the second of the list), 表紙 unchecked, Enter: 印刷.
xdotool key Down Down Tab space
import -window "$dialog" "$artefacts/print-setup-b5.png"
close_set_up Return || give_up "Enter did not print from the set-up dialog"

# From the PDF command: the sixth item of the File menu that can be
# chosen (上書き保存 is off for an unchanged estimate).
dialog=$(open_set_up Home Down Down Down Down Down Return) || give_up "the PDF command showed no set-up dialog"
import -window "$dialog" "$artefacts/print-setup-pdf.png"
close_set_up Escape || give_up "Escape did not close the PDF set-up dialog"

# The layout folder renamed away: the warning, then the dialog without
# layouts.
mv "$work/layouts" "$work/layouts-away"
mark=$(log_mark)
menu alt+f p || give_up "the File menu did not open"
warning=$(wait_for_dialog "$mark" 'Sorvimax レイアウトファイルフォルダへの接続') ||
    give_up "no warning about the layout folder"
import -window root "$artefacts/print-setup-no-folder.png"
xdotool key Return
wait_for_log_after "$mark" "^dialog shown $title" || give_up "the set-up dialog did not follow the warning"
import -window root "$artefacts/print-setup-no-layouts.png"
close_set_up Escape || give_up "Escape did not close the set-up dialog without layouts"
stop_program
JOURNEY

run_on_display
grep -q "^FAIL" "$work/out.txt" && fail "see above"
grep -q "program ended with 0" "$work/out.txt" || fail "the program did not end with 0"
settings="$work/config/Sorvimax/settings.ini"
# "見積書B5横" in CP932, as the settings file writes its bytes.
grep -qi '^LayoutFile=s:%8C%A9%90%CF%8F%91B5%89%A1$' "$settings" || {
    cat "$settings"
    fail "LayoutFile is not the B5 layout"
}
record=$(sed -n 's/^EstimPrintParam=b://p' "$settings")
[ "${#record}" -eq 192 ] || fail "EstimPrintParam is not 96 bytes: $record"
# 表紙 (the first value) 0, one copy (the eleventh) as the cancel left it.
case $record in
00000000* ) ;;
*) fail "表紙 is still checked in the stored record: $record" ;;
esac
[ "$(echo "$record" | cut -c81-88)" = 01000000 ] || fail "the cancelled copies were stored: $record"
pages=$(pdfinfo "$work/printed.pdf" 2>/dev/null | sed -n 's/^Pages: *//p')
[ "${pages:-0}" -ge 1 ] || fail "Enter printed no page through the B5 layout"
echo "PASSED: print set-up journey (screenshots in $artefacts)"
