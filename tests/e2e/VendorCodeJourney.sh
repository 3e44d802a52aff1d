#!/bin/sh
# A shipped vendor typed by its code, on a real X display (Xvfb), at the
# first start of the program in a new data folder: the start copies every
# shipped default into the folder and logs nothing into "FD error.txt"; an
# estimate named on the command line opens on the vendor screen (its header
# remembers screen 5), where Ctrl+Right leads to the vendor cell of its row
# KISO. The first vendor code of the shipped vendor file is typed as it
# stands, digit by digit, and Enter takes that vendor: the screen shows its
# code and name. File > Save writes the estimate, whose row then holds the
# code. Each step is known from the window's screen dump
# (SORVIMAX_SCREEN_DUMP); the screenshots stay in the artefact folder.
#
# Usage: VendorCodeJourney.sh <sorvimax binary> <artefact folder>
set -eu
program=$1
artefacts=$2
. "$(dirname "$0")/JourneySetup.sh"
mkdir -p "$work/data" "$work/dump"
defaults="$(dirname "$program")/defaults"
[ -f "$defaults/業者.txt" ] || fail "no shipped vendor file beside the program"
# The first vendor of the shipped file: its code and name (CP932 as stored).
first_line=$(head -n 1 "$defaults/業者.txt" | tr -d '\r')
code=${first_line%%,*}
name=$(printf '%s' "${first_line#*,}" | iconv -f CP932 -t UTF-8)
[ -n "$code" ] && [ -n "$name" ] || fail "the shipped vendor file's first line has no code and name"
printf '%s\n' "$code" >"$work/code"
printf '%s\n' "$name" >"$work/name"

# Execution budget first (priority mode 1), screen 5 remembered; one item
# row KISO with a unit, 3 x 1,000, and no vendor.
{
    printf 'QzDat300\r\n'
    printf 'No.1\tVENDOR\t\t\t\t\t0\t0\t0\t\t\t\t\t\t1\t80\t100\t1\t5\t5\t0\t0\t0\t0\t0\t0\t\t\t\r\n'
    printf '0\t0\t0\tKISO\t\t\tm\t3\t1000\t3000\t80\t3\t0\t0\t100\t3\t0\t0'
    printf '\t0\t0\t\t\t\t\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\r\n'
} >"$work/data/vendor.qzDat"

cat >"$work/journey.sh" <<'JOURNEY'
set -eu
program=$1 work=$2 artefacts=$3
. "$4"
export SORVIMAX_SCREEN_DUMP="$work/dump"
code=$(cat "$work/code")
name=$(cat "$work/name")
file="$work/data/vendor.qzDat"

# shown <text>: waits up to 20 seconds, as long as a loaded machine may
# take, until the screen dump (written whenever the editor waits for
# input) shows the text; fails the journey when it never does.
shown() {
    for _ in $(seq 1 "$(tenths 200)"); do
        [ -f "$work/dump/screen-1.txt" ] &&
            iconv -f CP932 -t UTF-8 "$work/dump/screen-1.txt" 2>/dev/null | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    cp "$work/dump/screen-1.txt" "$artefacts/vendor-not-shown.txt" 2>/dev/null || true
    import -window root "$artefacts/vendor-not-shown.png" || true
    echo "FAIL: the screen never showed \"$1\""
    exit 1
}
# saved_vendor: the vendor code of KISO's row in the estimate file.
saved_vendor() {
    awk -F '\t' '$4 == "KISO" { print $23 }' "$file"
}
# keep <name>: a screenshot and the screen dump of a step.
keep() {
    import -window root "$artefacts/vendor-$1.png"
    cp "$work/dump/screen-1.txt" "$artefacts/vendor-$1.txt"
}

start_program "$file"
# A journey that fails on its way leaves no program behind on the display.
trap 'kill "$first" 2>/dev/null || true' EXIT
# The splash stays two seconds; then the estimate opens on the vendor
# screen.
shown "《 実行 / 業者 入 力 》"
shown KISO
focus_main_window
xdotool key ctrl+Right
shown "業者コードを入力してください.(一覧:End)"
xdotool type --delay 80 "$code"
shown "3000 $code"
keep 1-typed
xdotool key Return
shown "$code $name"
keep 2-taken

# File > Save, then wait until the file holds the vendor. Save is offered
# only while the editor carries out no command: first its screen waits for
# input again after Return.
wait_for_screen_idle || echo "FAIL: the screen stayed busy after the vendor code"
focus_main_window
open_popup alt+f
pick_in_popup s
for _ in $(seq 1 "$(tenths 200)"); do
    [ "$(saved_vendor)" = "$code" ] && break
    sleep 0.1
done
keep 3-saved
echo "saved vendor: $(saved_vendor)"
stop_program
JOURNEY

run_on_display
grep -q "program ended with 0" "$work/out.txt" || fail "the program did not end with 0"
if grep -q "^FAIL" "$work/out.txt"; then exit 1; fi

# The first start copied every shipped default and logged nothing.
for shipped in "$defaults"/*; do
    [ -f "$work/home/$(basename "$shipped")" ] || fail "the default $(basename "$shipped") was not copied"
done
[ -f "$work/home/FD error.txt" ] && {
    cat "$work/home/FD error.txt"
    fail "the first start wrote \"FD error.txt\""
}
code=$(cat "$work/code")
cp "$work/data/vendor.qzDat" "$artefacts/vendor-saved.qzDat"
grep -qx "saved vendor: $code" "$work/out.txt" || fail "the saved estimate does not hold the vendor $code"
# The name shown beside the code (the dump is CP932).
iconv -f CP932 -t UTF-8 "$artefacts/vendor-2-taken.txt" | grep -qF "$code $(cat "$work/name")" ||
    fail "the vendor screen does not show the vendor's code and name"
echo "PASSED: vendor code journey (screenshots and screen dumps in $artefacts)"
