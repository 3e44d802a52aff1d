#!/bin/sh
# The main window's tools as a person uses them, on a real X display
# (Xvfb), with an estimate open: the system settings from the menu, each of
# their four pages kept as a screenshot and the dialog cancelled; a missing
# master file created after the warning and opened with the desktop's
# program, the second time without the warning; a layout chosen in the
# file dialog and handed to the layout designer; the project information
# confirmed unchanged, after which closing the estimate asks whether to
# save it; the layout folder's item master opened for editing. The desktop's opener (xdg-open on PATH) and the layout designer
# (QzLayout beside a copy of the program) are stand-ins that record how
# they were started.
#
# Usage: DialogJourney.sh <sorvimax binary> <estimate file> <artefact folder>
set -eu
program=$1
sample=$2
artefacts=$3
. "$(dirname "$0")/JourneySetup.sh"
mkdir -p "$work/data" "$work/bin" "$work/opener" "$work/共有 フォルダ"
cp "$sample" "$work/data/first.qzDat"
cp "$(dirname "$program")/defaults/建築項目マスター.qzItm" "$work/共有 フォルダ/"
: >"$work/共有 フォルダ/tpl.qzLay"
# The program folder is where the designer is looked for: a copy of the
# program with its shipped defaults beside the stand-in designer.
cp "$program" "$work/bin/sorvimax"
cp -r "$(dirname "$program")/defaults" "$work/bin/defaults"
program="$work/bin/sorvimax"
for stand_in in "$work/bin/QzLayout" "$work/opener/xdg-open"; do
    cat >"$stand_in" <<STANDIN
#!/bin/sh
{ printf '%s' "\$(basename "\$0")"; for a in "\$@"; do printf ' [%s]' "\$a"; done; echo; } >>"$work/started.log"
STANDIN
    chmod +x "$stand_in"
done
# The layout folder (layouts and master files) has a blank and Japanese in
# its name. The settings file holds the bytes outside '!'..'~' and its
# special characters as %XX.
setting_text() {
    printf '%s' "$1" | od -An -v -tx1 | tr -s ' ' '\n' | grep -v '^$' | while read -r byte; do
        case $byte in
        2[0-3] | 25 | 3b | 3d | 5[bcd] | [0-1]? | [89a-f]? | 7f) printf '%%%s' "$(echo "$byte" | tr a-f A-F)" ;;
        *) printf "\\$(printf %o "0x$byte")" ;;
        esac
    done
}
cat >"$work/config/Sorvimax/settings.ini" <<SETTINGS
[HKEY_CURRENT_USER\\Software\\Ranvik\\Sorvimax\\3.0]
LayoutFolder=s:$(setting_text "$work/共有 フォルダ/")
SETTINGS

cat >"$work/journey.sh" <<'JOURNEY'
set -eu
program=$1 work=$2 artefacts=$3
. "$4"
export PATH="$work/opener:$PATH"
start_program "$work/data/first.qzDat"
# The splash stays two seconds; then the estimate opens and its editor
# starts half a second after its window is shown.
wait_for_screen_ready 0 || { echo "FAIL: the estimate's screen did not wait for input"; exit 1; }

# Environment > System settings, every page, then Cancel (Escape).
mark=$(log_mark)
menu alt+k s
dialog=$(wait_for_dialog "$mark" 'Sorvi システム情報の登録$') || { echo "FAIL: no system settings"; exit 1; }
for page in 0 1 2 3; do
    import -window root "$artefacts/system-settings-$page.png"
    xdotool key ctrl+Tab
done
xdotool key Escape
wait_until_gone '^Sorvi システム情報の登録$' || echo "the system settings stayed open"

# opened <count>: waits until the desktop's opener or the designer was
# started count times in all.
opened() {
    for _ in $(seq 1 "$(tenths 200)"); do
        [ "$(cat "$work/started.log" 2>/dev/null | wc -l)" -ge "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

# Environment > the person-in-charge master (missing): the warning, then
# the desktop's program; the second time without the warning.
mark=$(log_mark)
menu alt+k 5
if warning=$(wait_for_dialog "$mark" 'マスターの編集$'); then
    import -window root "$artefacts/master-warning.png"
    xdotool key Return
    wait_until_gone '^マスターの編集$' || echo "the master warning stayed open"
else
    echo "no master warning"
fi
opened 1 || echo "FAIL: the master file was not opened"
mark=$(log_mark)
menu alt+k 5
opened 2 || echo "FAIL: the master file was not opened a second time"
if tail -n +"$((mark + 1))" "$work/events.log" | grep -q '^dialog shown マスターの編集$'; then
    echo "a second master warning"
    xdotool key Return
fi

# Environment > Edit a layout: the file dialog, a layout typed by its name.
mark=$(log_mark)
menu alt+k l
wait_for_dialog "$mark" '.*ﾚｲｱｳﾄ' >/dev/null || { echo "FAIL: no layout file dialog"; exit 1; }
import -window root "$artefacts/layout-dialog.png"
xdotool type --delay 50 'tpl.qzLay'
xdotool key Return
wait_until_gone 'ﾚｲｱｳﾄ' || echo "the layout file dialog stayed open"
opened 3 || echo "FAIL: the layout designer was not started"

# Settings > Project information, confirmed without an edit: the OK button
# is three steps back from the first text. The layout dialog's close woke
# the estimate's screen; while it works, the program answers the command
# with its "being processed" box instead.
wait_for_screen_idle || echo "the estimate's screen stayed busy after the layout dialog"
mark=$(log_mark)
menu alt+s k
wait_for_dialog "$mark" '工事情報の設定$' >/dev/null || { echo "FAIL: no project information"; exit 1; }
import -window root "$artefacts/project-information.png"
xdotool key shift+Tab shift+Tab shift+Tab space
wait_until_gone '^工事情報の設定$' || echo "the project information stayed open"
# Edit > Edit an item master (the menu's last item): the file dialog offers
# the item master of the layout folder, which opens in a second window.
mark=$(log_mark)
menu alt+e Up Return
wait_for_dialog "$mark" '.*マスターファイルを開く$' >/dev/null || { echo "FAIL: no item-master file dialog"; exit 1; }
import -window root "$artefacts/item-master-dialog.png"
mark=$(log_mark)
xdotool key Return
wait_until_gone 'マスターファイルを開く$' || echo "the item-master file dialog stayed open"
wait_for_new_screen_ready "$mark" || echo "FAIL: the item master's screen did not wait for input"
keep_screen item-master
# File > Close twice: the unchanged item master closes at once; the
# estimate was changed, so its close asks, and No closes it unsaved.
mark=$(log_mark)
menu alt+f c
wait_for_log_after "$mark" '^screen ended ' || echo "FAIL: the item master did not close"
# Its routine ends before its window goes: the next close is for the
# estimate once the window list holds it alone (before that, File > Close
# would still find the closing item master's window).
wait_for_log_after "$mark" '^window menu: [^[]*first\.qzDat$' || echo "FAIL: the item master's window stayed"
mark=$(log_mark)
menu alt+f c
if wait_for_dialog "$mark" '見積書データファイル保存の確認$' >/dev/null; then
    import -window root "$artefacts/close-question.png"
    xdotool key n
else
    echo "no save question"
fi
wait_for_log_after "$mark" '^window menu:$' || echo "FAIL: the estimate window did not close"
echo "after the close: $(grep '^window menu:' "$work/events.log" | tail -n 1)"
stop_program
JOURNEY

run_on_display
grep -q "program ended with 0" "$work/out.txt" || fail "the program did not end with 0"
for stayed in "the system settings" "the master warning" "the layout file dialog" "the project information" \
    "the item-master file dialog"; do
    if grep -q "^$stayed stayed open" "$work/out.txt"; then fail "$stayed stayed open"; fi
done
grep -q "^no master warning" "$work/out.txt" && fail "a missing master file gave no warning"
grep -q "^a second master warning" "$work/out.txt" && fail "the master file created before was warned about again"
master="$work/共有 フォルダ/担当者.txt"
[ -f "$master" ] && [ ! -s "$master" ] || fail "the missing master file was not created empty"
[ "$(grep -c "^xdg-open \[$master\]$" "$work/started.log")" = 2 ] || {
    cat "$work/started.log"
    fail "the master file was not opened twice with the desktop's program"
}
grep -q "^QzLayout \[$work/共有 フォルダ/tpl.qzLay\]$" "$work/started.log" || {
    cat "$work/started.log"
    fail "the layout designer was not started with the layout as its one argument"
}
grep -q "^no save question" "$work/out.txt" && fail "the confirmed project information did not mark the estimate changed"
grep -q '^after the close: window menu:$' "$work/out.txt" || fail "the estimate window did not close"
grep -q "^window menu: .*共有 フォルダ/建築項目マスター\.qzItm" "$work/events.log" || {
    grep '^window menu:' "$work/events.log"
    fail "the item master did not open in a window"
}
echo "PASSED: dialog journey (screenshots in $artefacts)"
