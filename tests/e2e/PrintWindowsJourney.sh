#!/bin/sh
# The print windows as a person uses them, on a real X display (Xvfb): a
# probe runs the rows job of an estimate on a job thread of its own through
# the main window's print requests and windows. In the output-target dialog
# the preview is chosen; the preview is kept as a screenshot at 100 % and,
# after four clicks on the zoom button, at 200 %; 「印刷(&P)」 asks for the
# pages, pages 1 to 2 are chosen, and the printer (a PDF file here, as
# SORVIMAX_PRINTER_PDF makes it) receives those two pages with the first
# rows' names.
#
# Usage: PrintWindowsJourney.sh <sorvimax binary> <probe binary> <estimate file> <artefact folder>
set -eu
program=$1
probe=$2
estimate=$3
artefacts=$4
. "$(dirname "$0")/JourneySetup.sh"
for tool in pdfinfo pdftotext; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIPPED: $tool is missing"; exit 77; }
done
cp "$estimate" "$work/rows.qzDat"
cp "$probe" "$work/print_windows_probe"

cat >"$work/journey.sh" <<'JOURNEY'
set -eu
program=$1 work=$2 artefacts=$3
. "$4"
export SORVIMAX_PRINTER_PDF="$work/printed.pdf"
fail() {
    import -window root "$artefacts/print-windows-failed.png" || true
    echo "FAIL: $*"
    exit 1
}

# click <control>: clicks the control of the newest dialog whose place the
# probe wrote ("at <control> <x> <y>").
click() {
    place=$(grep -E "^at $1 " "$SORVIMAX_TEST_LOG" | tail -n 1 | cut -d' ' -f3-)
    [ -n "$place" ] || { echo "FAIL: no place of $1"; exit 1; }
    xdotool mousemove $place click 1
}

"$work/print_windows_probe" "$work/rows.qzDat" &
first=$!

# (2) The output target: the preview.
dialog=$(wait_for_dialog 0 '<rows> 印刷先の指定') || fail "no output-target dialog"
import -window root "$artefacts/print-setup.png"
click PreviewRadioButton
mark=$(log_mark)
click OkBitBtn
wait_for_dialog "$mark" 'Sorvi rows 印刷ﾌﾟﾚﾋﾞｭｰ' >/dev/null || fail "no preview"
import -window root "$artefacts/preview-100.png"

# Four steps up to 200 %.
for rate in 125% 150% 175% 200%; do
    mark=$(log_mark)
    click ZoomUpBtn
    wait_for_log_after "$mark" "^preview zoom $rate\$" || fail "the zoom did not reach $rate"
done
import -window root "$artefacts/preview-200.png"

# Print pages 1 to 2.
mark=$(log_mark)
click BitBtn1
wait_for_dialog "$mark" '印刷するﾍﾟｰｼﾞ範囲の指定' >/dev/null || fail "no page choice"
click RadioButton2
click UpDown1
xdotool key ctrl+a type 1
click UpDown2
xdotool key ctrl+a type 2
import -window root "$artefacts/print-pages.png"
click OkBitBtn
for _ in $(seq 1 "$(tenths 300)"); do
    pdfinfo "$work/printed.pdf" 2>/dev/null | grep -Eq '^Pages: +2$' && break
    sleep 0.1
done
pdfinfo "$work/printed.pdf" | grep -E '^Pages:' || fail "no printed file"
pdfinfo "$work/printed.pdf" | grep -Eq '^Pages: +2$' || fail "the printer did not get two pages"
pdftotext -layout "$work/printed.pdf" "$work/printed.txt"
cp "$work/printed.pdf" "$artefacts/print-windows-printed.pdf"
for name in 仮設工事 '仮設工事 明細1' 土工事; do
    grep -q "$name" "$work/printed.txt" || fail "the printed pages lack $name"
done

# Closing the preview ends the job, and the probe with it.
mark=$(log_mark)
click CloseButton
wait_for_log_after "$mark" '^job ended$' || fail "the job did not end with the preview"
wait_until_ended 300 || fail "the probe did not end"
echo "printed two pages of the preview"
JOURNEY

run_on_display
grep -q '^printed two pages of the preview$' "$work/out.txt" || exit 1
