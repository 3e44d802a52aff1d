#!/bin/sh
# The explorer's file commands and dragging as a person uses them, on a real
# X display (Xvfb), with the trash in a temporary XDG_DATA_HOME. Folder A
# holds two estimates, B and C stand beside it, C with a subfolder. In A
# the first row is copied (Ctrl+C); Down in the tree goes to B, where Ctrl+V
# pastes it; Ctrl+C and Ctrl+V there make "<name>(1).qzDat"; Del on that
# one, answered with Enter (はい), moves it to the trash and its row goes.
# Back in A a row is dragged with the mouse (press, three moves) onto C,
# rests there until C expands, and is released: the file moves into C.
#
# Usage: ExplorerFilesJourney.sh <sorvimax binary> <fixture folder> <artefact folder>
set -eu
program=$1
fixtures=$2
artefacts=$3
. "$(dirname "$0")/JourneySetup.sh"
# The folders lie outside the temporary folder, where other programs'
# folders come and go: rows appearing above them in the tree would move
# them under the pointer between the journey's look and its click.
files=$(mktemp -d -p /var/tmp 2>/dev/null || mktemp -d)
trap 'rm -rf "$work" "$files"' EXIT
mkdir -p "$files/A" "$files/B" "$files/C/sub"
# Folders after C, so that C is not on the tree's last lines, where a
# resting pointer scrolls the tree instead of expanding the folder.
for more in D E F G H I J K L M N O P; do mkdir "$files/$more"; done
cp "$fixtures/souko.qzDat" "$fixtures/tenpo.qzDat" "$files/A/"
cat >"$work/config/Sorvimax/settings.ini" <<SETTINGS
[HKEY_CURRENT_USER\\Software\\Ranvik\\Sorvimax\\3.0]
SelectEstimFileFormDirectory=s:$files/A
SETTINGS

echo "$files" >"$work/files-folder"
cat >"$work/journey.sh" <<'JOURNEY'
set -eu
program=$1 work=$2 artefacts=$3
. "$4"
files=$(cat "$work/files-folder")
give_up() {
    echo "FAIL: $1"
    ls -R "$files"
    import -window root "$artefacts/explorer-files-failed.png" || true
    kill "$first" 2>/dev/null || true
    exit 1
}

# The last place the test log gave for a name: "x y" on the screen.
place_of() {
    grep -F "$1 " "$SORVIMAX_TEST_LOG" | tail -n 1 | awk '{ print $(NF - 1), $NF }'
}

# click_on <name>: a click on the place the log gave for it.
click_on() {
    set -- $(place_of "$1")
    [ $# -eq 2 ] || give_up "no place for $1"
    xdotool mousemove "$1" "$2" click 1
}

start_program
wait_for_start_menu || give_up "no start menu"
before=$(program_windows)
xdotool key Escape
wait_for_program_windows -lt "$before" || give_up "the start menu stayed open"

mark=$(log_mark)
menu alt+f o || give_up "the file menu did not open"
wait_for_log_after "$mark" '^explorer rows: souko.qzDat tenpo.qzDat$' || give_up "the explorer did not list A"
wait_for_log_after "$mark" "^explorer folder $files/C " || give_up "the tree did not show C"
explorer=$(wait_for_window '^Sorvimax Explorer$') || give_up "no explorer window"
xdotool windowfocus --sync "$explorer"

# Row 1 of A copied, then Down in the tree to B and pasted.
click_on "explorer row 1"
wait_for_action FileCopyButton on || give_up "Copy was not offered for the selected row"
xdotool key ctrl+c
wait_for_action FilePasteButton on || give_up "Paste was not offered after Ctrl+C"
# Shift+Tab takes the keyboard from the list to the tree, on A.
xdotool key shift+Tab
mark=$(log_mark)
xdotool key Down
wait_for_log_after "$mark" '^explorer rows:$' || give_up "Down in the tree did not list the empty B"
mark=$(log_mark)
xdotool key ctrl+v
wait_for_log_after "$mark" '^explorer rows: souko.qzDat$' || give_up "Ctrl+V did not paste into B"
[ -f "$files/B/souko.qzDat" ] && [ -f "$files/A/souko.qzDat" ] || give_up "the copy is not in B beside its source"

# Copied and pasted again in B: the numbered name.
click_on "explorer row 1"
wait_for_action FileCopyButton on || give_up "Copy was not offered in B"
xdotool key ctrl+c
mark=$(log_mark)
xdotool key ctrl+v
wait_for_log_after "$mark" '^explorer rows: souko.*qzDat souko.*qzDat$' || give_up "the second paste made no row"
[ -f "$files/B/souko(1).qzDat" ] || give_up "the second paste is not souko(1).qzDat"

# Del on the numbered one.
click_on "explorer file souko(1).qzDat"
wait_for_action FileDeleteButton on || give_up "Delete was not offered"
mark=$(log_mark)
xdotool key Delete
wait_for_dialog "$mark" 'ファイルの削除' >/dev/null || give_up "Del asked nothing"
grep -F "dialog texts souko(1).qzDat をごみ箱に移しますか?" "$SORVIMAX_TEST_LOG" >/dev/null ||
    give_up "the question does not name souko(1).qzDat"
import -window root "$artefacts/explorer-files-delete-question.png"
mark=$(log_mark)
xdotool key Return
# The box gone, the explorer has the keyboard again (a window manager
# would give it back).
wait_until_gone '^ファイルの削除$' || give_up "the question stayed"
xdotool windowfocus --sync "$explorer"
wait_for_log_after "$mark" '^explorer rows: souko.qzDat$' || give_up "the deleted file's row stayed"
[ -f "$XDG_DATA_HOME/Trash/files/souko(1).qzDat" ] || give_up "the file is not in the trash"
[ -f "$XDG_DATA_HOME/Trash/info/souko(1).qzDat.trashinfo" ] || give_up "the trash has no .trashinfo"
[ ! -e "$files/B/souko(1).qzDat" ] || give_up "the deleted file is still in B"

# Back in A (Up in the tree from B), row 1 dragged onto C, resting there
# until C expands.
click_on "explorer row 1"
xdotool key shift+Tab
mark=$(log_mark)
xdotool key Up
wait_for_log_after "$mark" '^explorer rows: souko.qzDat tenpo.qzDat$' || give_up "A was not listed again"
set -- $(place_of "explorer row 1")
[ $# -eq 2 ] || give_up "no place for row 1"
row_x=$1 row_y=$2
set -- $(place_of "explorer folder $files/C")
[ $# -eq 2 ] || give_up "no place for C"
c_x=$1 c_y=$2
mark=$(log_mark)
xdotool mousemove "$row_x" "$row_y" mousedown 1
xdotool mousemove "$((row_x - 4))" "$row_y"
xdotool mousemove "$((row_x - 8))" "$row_y"
xdotool mousemove "$((row_x - 12))" "$row_y"
for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove "$((row_x - 12 + (c_x - row_x + 12) * step / 8))" "$((row_y + (c_y - row_y) * step / 8))"
done
wait_for_log_after "$mark" "^explorer folder $files/C/sub " || {
    xdotool mouseup 1
    give_up "C did not expand while the pointer rested on it"
}
xdotool mouseup 1
for _ in $(seq 1 "$(tenths 300)"); do
    [ -f "$files/C/souko.qzDat" ] && break
    sleep 0.1
done
[ -f "$files/C/souko.qzDat" ] || give_up "the dragged file is not in C"
[ ! -e "$files/A/souko.qzDat" ] || give_up "the dragged file is still in A"
wait_for_log_after "$mark" '^explorer rows: tenpo.qzDat$' || give_up "the moved file's row stayed in A"
import -window "$explorer" "$artefacts/explorer-files-dropped.png"
ls "$files/A" "$files/B" "$files/C"
stop_program
JOURNEY

run_on_display
grep -q "^FAIL" "$work/out.txt" && fail "see above"
grep -q "program ended with 0" "$work/out.txt" || fail "the program did not end with 0"
echo "PASSED: explorer files journey (screenshots in $artefacts)"
