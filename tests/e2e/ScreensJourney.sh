#!/bin/sh
# The input screens as a person walks them, on a real X display (Xvfb): an
# estimate opened from the command line, a level-0 row KISO whose child
# HAIKAN has quantity 3 and budget unit price 1,000. F1 opens KISO's
# breakdown on the standard estimate screen, where HAIKAN gets the standard
# unit price 1000; Shift+Right goes to the submitted estimate screen, where
# the adjust rate 110 makes the submitted amount 3,300, read from the title
# line of the window's screen dump (SORVIMAX_SCREEN_DUMP); Shift+Right then
# walks screens 5, 1, 4, 6 and 7, each known by its title. File > Save
# writes the estimate, and the estimate reader finds HAIKAN's submitted
# amount in it. A screenshot and a dump of every screen stay in the
# artefact folder.
#
# Usage: ScreensJourney.sh <sorvimax binary> <read_estimate binary> <artefact folder>
set -eu
program=$1
reader=$2
artefacts=$3
. "$(dirname "$0")/JourneySetup.sh"
mkdir -p "$work/data" "$work/dump"
# The data folder as a first start fills it, and a settings record with the
# Dorna link on, without which screen 7 cannot be chosen: sixteen
# little-endian numbers, version 3000, 30 screen lines, the Dorna link 1
# and zeros, which the program takes as the default values.
cp -R "$(dirname "$program")/defaults/." "$work/home/"
{
    printf '\270\013\000\000\000\000\000\000\036\000\000\000'
    head -c 44 /dev/zero
    printf '\001\000\000\000\000\000\000\000'
} >"$work/home/_qzsys01.dat"
# Standard estimate first (priority mode 0), no screen remembered: the
# editor opens on the standard estimate screen.
{
    printf 'QzDat300\r\n'
    printf 'No.1\t画面巡回\t\t\t\t様\t0\t0\t0\t\t\t\t\t\t2\t80\t100\t0\t5\t-1\t0\t0\t0\t0\t0\t0\t\t\t\r\n'
    printf '0\t1\t0\tKISO\t\t\t式\t1\t3000\t3000\t80\t1\t0\t0\t100\t1\t0\t0'
    printf '\t0\t0\t\t\t\t\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\r\n'
    printf '1\t0\t0\tHAIKAN\t\t\tm\t3\t1000\t3000\t80\t3\t0\t0\t100\t3\t0\t0'
    printf '\t0\t0\t\t\t\t\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\r\n'
} | iconv -f UTF-8 -t CP932 >"$work/data/screens.qzDat"

cat >"$work/journey.sh" <<'JOURNEY'
set -eu
program=$1 work=$2 artefacts=$3
. "$4"
export SORVIMAX_SCREEN_DUMP="$work/dump"

# step <name>: the screenshot and screen dump of a step.
step() { keep_screen "screens-$1"; }
# shown <text>: waits up to 20 seconds, as long as a loaded machine may
# take, until the newest screen dump shows the text.
shown() {
    for _ in $(seq 1 "$(tenths 200)"); do
        dump=$(ls -t "$work/dump"/screen-*.txt 2>/dev/null | head -n 1 || true)
        [ -n "$dump" ] && iconv -f CP932 -t UTF-8 "$dump" 2>/dev/null | grep -qF "$1" && return 0
        sleep 0.1
    done
    echo "the screen never showed $1"
}

start_program "$work/data/screens.qzDat"
# A journey that fails on its way leaves no program behind on the display
# (killed: a program asking a question would hold the journey's output).
trap 'kill -KILL "$first" 2>/dev/null || true' EXIT
# The splash stays two seconds; then the estimate opens and its routine
# starts half a second after the window is shown.
shown KISO
focus_main_window
step 0-opened
# KISO's breakdown; HAIKAN's standard unit price (Enter over the second
# name, the quantity and the unit).
xdotool key F1
shown HAIKAN
xdotool key Return Return Return Return
xdotool type --delay 80 1000
xdotool key Return
# The amount as a word of its own: "3000" alone is also part of "33000".
shown " 3000 "
step 2-standard
# The submitted estimate screen: the adjust rate of HAIKAN's row, its
# third cell.
xdotool key shift+Right
shown 提出見積額
xdotool key ctrl+Left Return Return
xdotool key BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 80 110
xdotool key Return
shown 3,300
step 3-submitted
# The walk on, each screen known by its frame's title.
for next in "5 《 実行 / 業者 入 力 》" "1 《実行予算入力(４要素)》" "4 《 歩 掛 入 力 画 面 》" \
    "6 《 摘要/コード 入 力 》" "7 《 Dorna転送データ入力 》"; do
    xdotool key shift+Right
    shown "${next#* }"
    step "${next%% *}"
done

# The save writes a new file and renames it over the old one: the file's
# inode tells that it was written.
before=$(stat -c %i "$work/data/screens.qzDat")
menu alt+f s
for _ in $(seq 1 "$(tenths 200)"); do
    [ "$(stat -c %i "$work/data/screens.qzDat")" != "$before" ] && break
    sleep 0.1
done
step 8-saved
stop_program
JOURNEY

run_on_display
grep -q "program ended with 0" "$work/out.txt" || fail "the program did not end with 0"
if grep -q "^FAIL" "$work/out.txt"; then exit 1; fi
grep "^the screen never showed" "$work/out.txt" && fail "a step did not come to its screen"

utf8() { iconv -f CP932 -t UTF-8 "$artefacts/screens-$1.txt"; }
for n in 0-opened 2-standard 3-submitted 5 1 4 6 7; do
    [ -f "$artefacts/screens-$n.txt" ] || fail "no screen dump of step $n"
done
# shows <step> <text>: the step's dump shows the text.
shows() {
    utf8 "$1" | grep -qF "$2" || {
        utf8 "$1"
        fail "step $1 does not show \"$2\""
    }
}
# The walk: each screen by the title of its frame and of one of its
# columns.
shows 0-opened "《 基 準 見 積 入 力 》"
shows 2-standard "《 基 準 見 積 入 力 》"
shows 2-standard "基準見積額"
shows 3-submitted "《 提出見積金額調整 》"
shows 3-submitted "提出見積額"
shows 5 "《 実行 / 業者 入 力 》"
shows 5 "業者名称"
shows 1 "《実行予算入力(４要素)》"
shows 1 "材 料 費"
shows 4 "《 歩 掛 入 力 画 面 》"
shows 4 "行属性"
shows 4 "ﾃﾞｰﾀ行"
shows 6 "《 摘要/コード 入 力 》"
shows 6 "摘  要"
shows 7 "《 Dorna転送データ入力 》"
shows 7 "Dorna 工  種"
# The submitted amount, 3 x 1,100, on the title line.
got=$(sed -n 2p "$artefacts/screens-3-submitted.txt" | cut -b 56-68)
[ "$got" = "        3,300" ] || {
    utf8 3-submitted
    fail "line 2, columns 56-68 read \"$got\", not \"        3,300\""
}

file="$work/data/screens.qzDat"
cp "$file" "$artefacts/screens-saved.qzDat"
read=$("$reader" "$file") || fail "the estimate reader could not read the saved file"
printf '%s\n' "$read" >"$artefacts/screens-read.txt"
# HAIKAN: standard 3 x 1,000, the budget following it at the cost rate of
# 80 % (standard first), submitted 3 x 1,100 = 3,300.
printf '%s\n' "$read" | grep -qx "$(printf 'row\t1\tHAIKAN\t30000\t8000000\t24000000\t30000\t10000000\t30000000\t30000\t11000000\t33000000')" || {
    printf '%s\n' "$read"
    fail "the saved file does not hold HAIKAN's submitted amount 3,300"
}
echo "PASSED: screens journey (screenshots and screen dumps in $artefacts)"
