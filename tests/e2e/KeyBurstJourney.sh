#!/bin/sh
# Twenty priced rows typed into a new estimate as one burst of keys, as a
# keyboard macro, a barcode scanner or a remote-desktop paste types them, on
# a real X display (Xvfb): far more keys than the window's and the screen's
# rings hold arrive while the editor is still pricing the first rows. The
# first ten rows come from "xdotool type" and the next ten from "xdotool
# key", both without delay and one straight after the other. Each row is
# its name, Enter, Enter past the second name, the quantity, Enter, Enter
# for the first unit of the unit list that opens by itself, the unit price,
# Enter, and Enter past the amount and the cost rate. File > Save then
# writes the estimate through the save dialog; the file must hold exactly
# the twenty rows, in order, with their quantities, prices and amounts.
#
# Usage: KeyBurstJourney.sh <sorvimax binary> <read_estimate binary> <artefact folder>
set -eu
program=$1
reader=$2
artefacts=$3
. "$(dirname "$0")/JourneySetup.sh"
mkdir -p "$work/dump" "$work/data"

# The rows: name, quantity and unit price (whole numbers), one per line.
i=1
for quantity in 18 7 125 3 42 9 16 250 5 64 118 107 225 103 142 109 116 350 105 164; do
    printf 'R%02d %s %s\n' "$i" "$quantity" $((1500 + 37 * i))
    i=$((i + 1))
done >"$work/rows.txt"

cat >"$work/journey.sh" <<'JOURNEY'
set -eu
program=$1 work=$2 artefacts=$3
. "$4"
export SORVIMAX_SCREEN_DUMP="$work/dump"

# wait_for_log <line pattern>: waits up to ten seconds for a line of the
# program's test log.
wait_for_log() {
    for _ in $(seq 1 "$(tenths 100)"); do
        grep -q "$1" "$work/events.log" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}
# wait_for_dump <pattern> [tenths of a second, default 100]: waits until
# the estimate window's screen, dumped whenever its editor waits for input,
# shows a line that matches the (extended) pattern.
wait_for_dump() {
    for _ in $(seq 1 "$(tenths "${2:-100}")"); do
        for dump in "$work/dump"/screen-*.txt; do
            [ -f "$dump" ] && iconv -f CP932 -t UTF-8 "$dump" 2>/dev/null | grep -qE "$1" && return 0
        done
        sleep 0.1
    done
    return 1
}
# keep <name>: a screenshot and the screen dump as they are now.
keep() {
    import -window root "$artefacts/burst-$1.png"
    for dump in "$work/dump"/screen-*.txt; do
        [ -f "$dump" ] && cp "$dump" "$artefacts/burst-$1.txt"
    done
    return 0
}

start_program
wait_for_log '^start menu$' || { echo "FAIL: no start menu"; stop_program; exit 0; }
# The start menu's first item opens a new estimate; its editor waits for
# input on the standard estimate screen, and Shift+Left goes to the
# execution budget screen.
xdotool key Down Return
wait_for_log '^window menu: .*-1$' || { echo "FAIL: no new estimate window"; stop_program; exit 0; }
wait_for_dump '件数' || { echo "FAIL: the editor did not start"; keep 1-new; stop_program; exit 0; }
xdotool key shift+Left
wait_for_dump '《 実 行 予 算 入 力 》' || { echo "FAIL: no execution budget screen"; keep 2-budget; stop_program; exit 0; }
keep 2-budget

# The burst.
typed=$(head -n 10 "$work/rows.txt" | while read -r name quantity price; do
    printf '%s\r\r%s\r\r%s\r\r\r' "$name" "$quantity" "$price"
done)
keys=$(tail -n 10 "$work/rows.txt" | while read -r name quantity price; do
    for text in "$name" "" "$quantity" "" "$price" "" ""; do
        printf '%s' "$text" | sed -e 's/R/shift+r /g' -e 's/\([0-9]\)/\1 /g'
        printf 'Return '
    done
done)
xdotool type --delay 0 "$typed"
# shellcheck disable=SC2086 # one key name per word
xdotool key --delay 0 $keys
total=$(awk '{ sum += $2 * $3 } END { printf "%.0f", sum }' "$work/rows.txt")
if wait_for_dump "実行予算合計 +$total " 600 && wait_for_dump '件数: +20 ' 10; then
    keep 3-typed
else
    echo "FAIL: the editor did not come to twenty rows and the total $total"
    keep 3-typed
fi

# File > Save, the file named in the save dialog, once the editor took the
# last keys of the burst.
wait_for_screen_idle || echo "FAIL: the editor stayed busy after the burst"
focus_main_window
open_popup alt+f || { keep 4-no-menu; stop_program; exit 0; }
mark=$(log_mark)
xdotool key s
if dialog=$(wait_for_dialog "$mark" 'Sorvi見積書データファイル名を付けて保存'); then
    for _ in $(seq 1 "$(tenths 300)"); do
        [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$dialog" ] && break
        sleep 0.1
    done
    xdotool type --delay 30 "$work/data/burst.qzDat"
    xdotool key Return
    for _ in $(seq 1 "$(tenths 300)"); do [ -s "$work/data/burst.qzDat" ] && break; sleep 0.1; done
    wait_until_gone 'Sorvi見積書データファイル名を付けて保存' || echo "FAIL: the save dialog stayed open"
else
    echo "FAIL: File > Save showed no save dialog"
fi
keep 4-saved
stop_program
JOURNEY

run_on_display
cp "$work/out.txt" "$artefacts/burst-out.txt"
cp "$work/events.log" "$artefacts/burst-events.log" 2>/dev/null || true
grep -q "^FAIL" "$work/out.txt" && exit 1
grep -q "program ended with 0" "$work/out.txt" || fail "the program did not end with 0"

file="$work/data/burst.qzDat"
[ -s "$file" ] || fail "File > Save wrote no file"
cp "$file" "$artefacts/burst.qzDat"
read=$("$reader" "$file") || fail "the estimate reader could not read the file"
printf '%s\n' "$read" >"$artefacts/burst-read.txt"
# Every row at level 0 with its name and the budget quantity, unit price and
# amount (fixed point, times 10000) that were typed.
got=$(printf '%s\n' "$read" | awk -F '\t' '$1 == "row" { print $2, $3, $4, $5, $6 }')
want=$(awk '{ printf "0 %s %.0f %.0f %.0f\n", $1, $2 * 10000, $3 * 10000, $2 * $3 * 10000 }' "$work/rows.txt")
[ "$got" = "$want" ] || {
    echo "FAIL: the saved rows are not the twenty rows typed"
    printf 'saved:\n%s\ntyped:\n%s\n' "$got" "$want"
    exit 1
}
total=$(awk '{ sum += $2 * $3 } END { printf "%.0f", sum * 10000 }' "$work/rows.txt")
printf '%s\n' "$read" | grep -q "^totals$(printf '\t')$total$(printf '\t')" || fail "the header's budget total is not $total"
echo "PASSED: key burst journey (screenshots and screen dumps in $artefacts)"
