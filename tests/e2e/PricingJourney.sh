#!/bin/sh
# An estimate priced as a person prices one, on a real X display (Xvfb):
# File > New; the execution budget screen; a level-0 row KISO; F1 into its
# breakdown; a child HAIKAN with quantity 3 (its unit taken from the unit
# list that opens by itself) and unit price 1000. The window's screen dump
# (SORVIMAX_SCREEN_DUMP) then shows the amount 3000 on the child's row and
# on the totals line and 3,000 on the title line; after F2 the level-0 row
# shows 3000. File > Save with a path typed into the save dialog writes the
# estimate, which the estimate reader reads back. A screenshot and a dump
# of every step stay in the artefact folder.
#
# Usage: PricingJourney.sh <sorvimax binary> <read_estimate binary> <artefact folder>
set -eu
program=$1
reader=$2
artefacts=$3
. "$(dirname "$0")/JourneySetup.sh"
mkdir -p "$work/dump" "$work/data"

cat >"$work/journey.sh" <<'JOURNEY'
set -eu
program=$1 work=$2 artefacts=$3
. "$4"
export SORVIMAX_SCREEN_DUMP="$work/dump"

# step <name>: the screenshot and screen dump of the step.
step() { keep_screen "pricing-$1"; }

start_program
wait_for_start_menu || { kill "$first"; exit 1; } # after the splash's two seconds
before=$(program_windows)
xdotool key Escape
wait_for_program_windows -lt "$before" || echo "FAIL: the start menu stayed open"
mark=$(log_mark)
menu alt+f n
wait_for_screen_ready "$mark" || echo "FAIL: the new estimate's screen did not wait for input"
step 1-new
# The execution budget screen: Shift+Left from the standard estimate screen
# (nothing happens when it is shown already).
screen_keys shift+Left
step 2-budget-screen
screen_type KISO
screen_keys Return
step 3-kiso
screen_keys F1
step 4-breakdown
screen_type HAIKAN
# Name, second name, quantity.
screen_keys Return Return
screen_type 3
screen_keys Return
step 5-unit-list
# The unit list opened at once on the new row: its first unit, then the
# unit price.
screen_keys Return
screen_type 1000
screen_keys Return
step 6-priced
screen_keys F2
step 7-level-0

mark=$(log_mark)
menu alt+f s
if wait_for_dialog "$mark" 'Sorvi見積書データファイル名を付けて保存' >/dev/null; then
    import -window root "$artefacts/pricing-8-save-dialog.png"
    xdotool type --delay 30 "$work/data/kiso.qzDat"
    xdotool key Return
    for _ in $(seq 1 "$(tenths 300)"); do [ -s "$work/data/kiso.qzDat" ] && break; sleep 0.1; done
else
    echo "no save dialog"
fi
step 9-saved
stop_program
JOURNEY

run_on_display
grep -q "program ended with 0" "$work/out.txt" || fail "the program did not end with 0"
grep -q "no save dialog" "$work/out.txt" && fail "File > Save showed no save dialog"

# line <file> <line> <first column> <last column>: those cells of a dump.
cells() {
    sed -n "$2p" "$1" | cut -b "$3-$4"
}
expect_cells() {
    got=$(cells "$artefacts/pricing-$1.txt" "$2" "$3" "$4")
    [ "$got" = "$5" ] || {
        echo "FAIL: step $1, line $2, columns $3-$4: \"$got\", not \"$5\""
        iconv -f CP932 -t UTF-8 "$artefacts/pricing-$1.txt"
        exit 1
    }
}
shows() {
    iconv -f CP932 -t UTF-8 "$artefacts/pricing-$1.txt" | grep -qF "$2" || {
        echo "FAIL: step $1 does not show \"$2\""
        iconv -f CP932 -t UTF-8 "$artefacts/pricing-$1.txt"
        exit 1
    }
}
for n in 1-new 2-budget-screen 3-kiso 4-breakdown 6-priced 7-level-0; do
    [ -f "$artefacts/pricing-$n.txt" ] || fail "no screen dump of step $n"
done
shows 2-budget-screen "《 実 行 予 算 入 力 》"
shows 3-kiso "KISO"
# line_of <step> <text>: the number of the dump's first line showing the
# text.
line_of() {
    iconv -f CP932 -t UTF-8 "$artefacts/pricing-$1.txt" | grep -nF "$2" | head -n 1 | cut -d: -f1
}
# In the breakdown (depth 1): the child's row, the totals line and the
# title line 3.
shows 6-priced "HAIKAN"
expect_cells 6-priced "$(line_of 6-priced HAIKAN)" 72 81 "      3000"
expect_cells 6-priced "$(line_of 6-priced 実行予算合計)" 72 81 "      3000"
expect_cells 6-priced 3 28 40 "        3,000"
# Back at the top: the level-0 row on line 5.
expect_cells 7-level-0 5 72 81 "      3000"
expect_cells 7-level-0 2 28 40 "        3,000"

file="$work/data/kiso.qzDat"
[ -s "$file" ] || fail "File > Save wrote no file"
cp "$file" "$artefacts/pricing-kiso.qzDat"
[ "$(head -c 10 "$file" | od -An -c | tr -s ' ')" = " Q z D a t 3 0 0 \r \n" ] || fail "the file does not start with QzDat300 CR LF"
lines=$(wc -l <"$file")
crlf=$(grep -c "$(printf '\r')\$" "$file" || true)
[ "$lines" = "$crlf" ] || fail "$((lines - crlf)) of $lines lines do not end in CR LF"
read=$("$reader" "$file") || fail "the estimate reader could not read the file"
printf '%s\n' "$read" >"$artefacts/pricing-read.txt"
expect_line() {
    printf '%s\n' "$read" | grep -qx "$(printf "$1")" || {
        echo "FAIL: the file read back holds no line \"$1\""
        printf '%s\n' "$read"
        exit 1
    }
}
expect_line 'row\t0\tKISO\t10000\t30000000\t30000000\t.*'
expect_line 'row\t1\tHAIKAN\t30000\t10000000\t30000000\t.*'
printf '%s\n' "$read" | grep -q "^totals$(printf '\t')30000000$(printf '\t')" || fail "the header's budget total is not 3000"
grep -q "^dataFolder=s:$work/data\$" "$work/config/Sorvimax/settings.ini" || {
    cat "$work/config/Sorvimax/settings.ini"
    fail "dataFolder does not name the folder of the saved file"
}
echo "PASSED: pricing journey (screenshots and screen dumps in $artefacts)"
