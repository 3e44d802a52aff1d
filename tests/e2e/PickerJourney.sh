#!/bin/sh
# The item-master picker as a person uses it, on a real X display (Xvfb):
# the settings name a layout folder with two item masters and choose the
# fixture one; an estimate of two rows is opened from the command line.
# End on its first row opens the picker on the item master's top level,
# and Esc leaves it; End again and F1 open the level below; Space marks
# the breakdown row and then the item row above it; Enter stores both (the
# breakdown with its two sub-items) in the copy file, and the editor pastes
# them above the cursor's row in the order of the item master. A second
# End opens the picker on the same level with no row marked, and Esc leaves
# it without a paste. With a second (new) window, the picker opened in the
# estimate's window ends when the new window becomes the active one, which
# then opens its own. File > Close asks whether to save the changed
# estimate; Yes writes it, and the estimate reader reads the pasted rows
# back. The window's screen dumps (SORVIMAX_SCREEN_DUMP) are read beside
# the screenshots.
#
# Usage: PickerJourney.sh <sorvimax binary> <read_estimate binary> <artefact folder>
set -eu
program=$1
reader=$2
artefacts=$3
. "$(dirname "$0")/JourneySetup.sh"
mkdir -p "$work/data" "$work/dump" "$work/layouts"

# row <level> <children> <name> <name2> <unit> <quantity> <standard price>
#     <budget price> <item code>: a row line of an item kind, its amounts
#     the quantity times the prices.
row() {
    printf '%s\t%s\t0\t%s\t%s\t\t%s\t%s\t%s\t%s\t80\t%s\t%s\t%s\t100\t%s\t%s\t%s\t0\t0\t\t%s\t\t\t0' \
        "$1" "$2" "$3" "$4" "$5" "$6" "$8" $(($6 * $8)) "$6" "$7" $(($6 * $7)) "$6" "$7" $(($6 * $7)) "$9"
    printf '\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\r\n'
}
# The fixture item master: a level-0 item with three rows below it, the
# middle one a breakdown of two, and a level-0 item with nothing below it.
# A row with rows below it is priced at their sum, as the editor's
# recalculation after the paste prices it.
{
    printf 'QzDat300\r\n'
    printf '\t\t\t\t\t\t0\t0\t0\t\t\t\t\t\t7\t80\t100\t0\t5\t-1\t0\t0\t0\t0\t0\t0\t\t\t\r\n'
    row 0 3 試験工事 '' 式 1 77350 61860 K1
    row 1 0 型枠工 普通合板 m2 1 3400 2700 K11
    row 1 2 鉄筋工 加工組立 t 1 72750 58200 K12
    row 2 0 異形鉄筋 D13 t 1 72000 57600 K121
    row 2 0 結束線 '' kg 3 250 200 K122
    row 1 0 足場工 '' m2 1 1200 960 K13
    row 0 0 空の工事 '' 式 1 0 0 K2
} | iconv -f UTF-8 -t CP932 >"$work/layouts/PickItems.qzItm"
# The shipped item master beside it: the settings choose by name.
cp "$(dirname "$program")/defaults/建築項目マスター.qzItm" "$work/layouts/"
cat >"$work/config/Sorvimax/settings.ini" <<SETTINGS
[HKEY_CURRENT_USER\\Software\\Ranvik\\Sorvimax\\3.0]
LayoutFolder=s:$work/layouts/
ItemFileName=s:PickItems
SETTINGS
# The estimate: two priced level-0 rows.
{
    printf 'QzDat300\r\n'
    printf 'No.7\t選択工事\t\t\t\t様\t0\t0\t0\t\t\t\t\t\t2\t80\t100\t0\t5\t-1\t0\t0\t0\t0\t0\t0\t\t\t\r\n'
    row 0 0 土工事 '' m3 10 3000 2400 ''
    row 0 0 仮設工事 '' 式 1 50000 40000 ''
} | iconv -f UTF-8 -t CP932 >"$work/data/estimate.qzDat"

cat >"$work/journey.sh" <<'JOURNEY'
set -eu
program=$1 work=$2 artefacts=$3
. "$4"
export SORVIMAX_SCREEN_DUMP="$work/dump"

# step <name>: the screenshot and screen dump of the step.
step() { keep_screen "picker-$1"; }

start_program "$work/data/estimate.qzDat"
trap 'kill -KILL "$first" 2>/dev/null || true' EXIT
# The splash stays two seconds; then the estimate opens and its editor
# starts half a second after its window is shown.
wait_for_screen_ready 0 || { echo "FAIL: the estimate's screen did not wait for input"; exit 1; }
focus_main_window
# Step 3 shows the caret of the focused window: step 1 waits for the paint
# that first showed it.
wait_for_log_after 0 '^screen focused 1$' || echo "FAIL: the estimate window never painted its focus"
step 1-estimate
screen_keys End
step 2-top-level
# Esc leaves the picker.
screen_keys Escape
step 3-left-unused
screen_keys End F1
step 4-level
# The breakdown row, marked (the cursor moves on to the row below it),
# then the item row above it.
screen_keys Down space Up Up space
step 5-marked
screen_keys Return
step 6-pasted
cp "$work/home/EstimTempData.txt" "$work/copied.txt" 2>/dev/null || true
# The picker again: the level left, nothing marked; Esc pastes nothing.
screen_keys End
step 7-reopened
screen_keys Escape
step 8-left
# A second window (File > New; Ctrl+Tab goes from one window to the
# other). The picker opened in the estimate's window ends when the new
# window becomes the active one, and the new window opens its own.
mark=$(log_mark)
menu alt+f n
wait_for_new_screen_ready "$mark" || echo "FAIL: the new estimate's screen did not wait for input"
screen_keys ctrl+Tab End
step 9-first-window-picker
cp "$SORVIMAX_SCREEN_DUMP/screen-1.txt" "$artefacts/picker-9-screen-1.txt"
screen_keys ctrl+Tab
mark=$(log_mark)
xdotool key End
wait_for_log_after "$mark" '^(screen ready|dialog shown)' || echo "FAIL: End did nothing in the second window"
if tail -n +"$((mark + 1))" "$work/events.log" | grep -q '^dialog shown 項目マスターの選択$'; then
    echo "the second window's picker was refused"
    screen_keys Return
fi
step 10-second-window-picker
cp "$SORVIMAX_SCREEN_DUMP/screen-1.txt" "$artefacts/picker-10-screen-1.txt"
cp "$SORVIMAX_SCREEN_DUMP/screen-2.txt" "$artefacts/picker-10-screen-2.txt"
screen_keys Escape ctrl+Tab
mark=$(log_mark)
menu alt+f c
if wait_for_dialog "$mark" '見積書データファイル保存の確認$' >/dev/null; then
    import -window root "$artefacts/picker-11-close-question.png"
    xdotool key y
    wait_until_gone '^見積書データファイル保存の確認$' || echo "the save question stayed open"
else
    echo "no save question"
fi
wait_for_log_after "$mark" '^screen ended ' || echo "FAIL: the estimate window did not close"
stop_program
JOURNEY

run_on_display
grep -q "program ended with 0" "$work/out.txt" || fail "the program did not end with 0"
if grep -q "^FAIL" "$work/out.txt"; then exit 1; fi
grep -q "^no save question" "$work/out.txt" && fail "the pasted estimate was not marked changed"
grep -q "^the save question stayed open" "$work/out.txt" && fail "the save question stayed open"
# The dumps in UTF-8 beside the CP932 ones.
for n in 1-estimate 2-top-level 3-left-unused 4-level 5-marked 6-pasted 7-reopened 8-left 9-screen-1 \
    10-screen-1 10-screen-2; do
    [ -f "$artefacts/picker-$n.txt" ] || fail "no screen dump of step $n"
    iconv -f CP932 -t UTF-8 "$artefacts/picker-$n.txt" >"$work/$n.txt"
done

# shows <step> <text> / lacks <step> <text>: the step's dump shows the
# text, or does not.
shows() {
    grep -qF -- "$2" "$work/$1.txt" || {
        cat "$work/$1.txt"
        fail "step $1 does not show \"$2\""
    }
}
lacks() {
    if grep -qF -- "$2" "$work/$1.txt"; then
        cat "$work/$1.txt"
        fail "step $1 shows \"$2\""
    fi
}
# The top level: the title, the column captions, the prompt and the two
# level-0 items; the estimate's rows lie outside the pop-up's lines.
shows 2-top-level "<<項目マスター選択>>"
shows 2-top-level "基準見積単価(実行単価)"
shows 2-top-level "項目マスタをSPACEキーで選択してください."
shows 2-top-level "    K1 試験工事"
shows 2-top-level "    K2 空の工事"
lacks 2-top-level "型枠工"
lacks 3-left-unused "<<項目マスター選択>>"
# Esc gives back the window exactly as it was before the picker opened:
# not one pixel differs (the grid lines along the column-heading row too).
differing=$(compare -metric AE "$artefacts/picker-1-estimate.png" "$artefacts/picker-3-left-unused.png" \
    "$work/left-unused-difference.png" 2>&1 || true)
[ "$differing" = 0 ] || fail "after Esc $differing pixels differ from the window before the picker opened"
# The level below: the breadcrumb line of its parent and its three rows,
# with their quantities, units and prices.
shows 4-level "    K1 試験工事"
shows 4-level "   K11 型枠工                    普通合板"
shows 4-level "   K12 鉄筋工"
shows 4-level "   K13 足場工"
lacks 4-level "異形鉄筋"
lacks 4-level "*    K1"
shows 5-marked "*    K11 型枠工"
shows 5-marked "*    K12 鉄筋工"
lacks 5-marked "*    K13 足場工"
# The paste: the two marked rows in the item master's order, above the
# row the cursor stood on; the picker is gone.
lacks 6-pasted "<<項目マスター選択>>"
pasted=$(grep -oE "型枠工|鉄筋工|土工事|仮設工事" "$work/6-pasted.txt" | tr '\n' ' ')
[ "$pasted" = "型枠工 鉄筋工 土工事 仮設工事 " ] || {
    cat "$work/6-pasted.txt"
    fail "the editor shows the rows as \"$pasted\", not the picked ones above the first"
}
# The copy file in the data folder holds the stored rows (the item-name
# records of their codes follow them).
[ -f "$work/copied.txt" ] || fail "no copy file EstimTempData.txt in the data folder"
iconv -f CP932 -t UTF-8 "$work/copied.txt" >"$artefacts/picker-copied.txt"
[ "$(grep -a '^[0-9]' "$artefacts/picker-copied.txt" | cut -f1,4 | tr '\t\n' ' ;')" = \
    "1 型枠工;1 鉄筋工;2 異形鉄筋;2 結束線;" ] || {
    cat "$artefacts/picker-copied.txt"
    fail "the copy file does not hold the marked rows with the breakdown's sub-items"
}
# Reopened on the level it was left on, with the marks emptied.
shows 7-reopened "<<項目マスター選択>>"
shows 7-reopened "    K1 試験工事"
shows 7-reopened "   K12 鉄筋工"
lacks 7-reopened "*    K1"
lacks 8-left "<<項目マスター選択>>"
# Two windows: the estimate's picker, ended when the new window became the
# active one; the new window's own picker, not refused.
grep -q "^the second window's picker was refused" "$work/out.txt" &&
    fail "the second window's picker was refused: the first window's picker did not end when it was left"
shows 9-screen-1 "<<項目マスター選択>>"
lacks 10-screen-1 "<<項目マスター選択>>"
shows 10-screen-2 "<<項目マスター選択>>"
shows 10-screen-2 "    K1 試験工事"

# The saved estimate, read back: the pasted rows with their quantities and
# prices, the breakdown's sub-items one level below it, then the estimate's
# own rows.
"$reader" "$work/data/estimate.qzDat" >"$work/read.txt" || fail "the estimate reader could not read the saved estimate"
read=$(iconv -f CP932 -t UTF-8 "$work/read.txt")
printf '%s\n' "$read" >"$artefacts/picker-read.txt"
[ "$(printf '%s\n' "$read" | grep '^row' | cut -f2-9 | tr '\t\n' ' ;')" = \
    "0 型枠工 10000 27000000 27000000 10000 34000000 34000000;0 鉄筋工 10000 582000000 582000000 10000 727500000 727500000;1 異形鉄筋 10000 576000000 576000000 10000 720000000 720000000;1 結束線 30000 2000000 6000000 30000 2500000 7500000;0 土工事 100000 24000000 240000000 100000 30000000 300000000;0 仮設工事 10000 400000000 400000000 10000 500000000 500000000;" ] || {
    printf '%s\n' "$read"
    fail "the saved estimate does not hold the picked rows above its own"
}
echo "PASSED: picker journey (screenshots and screen dumps in $artefacts)"
