#!/bin/sh
# The program speaks Japanese where a person meets its dialogs, on a real X
# display (Xvfb), in a fresh data folder: a new estimate with one row typed;
# the search dialog (Edit > 文字列の検索); an open dialog (the item master's)
# and its answer to a file that is not there; the save dialog (File > Save As)
# and the save of the estimate into a folder on a full disk (a small tmpfs
# mounted in a mount namespace of the program's own and filled up), whose
# first box names the error; and the question when the changed estimate
# closes. Each is kept as a screenshot in the artefact folder, and the texts
# the program's test log gives for each dialog (its labels and buttons) are
# checked to be Japanese: はい / いいえ / キャンセル, the dialogs' labels and
# the error's own text. Skipped (exit 77) where no mount namespace can be
# made for the tmpfs.
#
# Usage: JapaneseJourney.sh <sorvimax binary> <artefact folder>
set -eu
program=$1
artefacts=$2
. "$(dirname "$0")/JourneySetup.sh"
mkdir -p "$work/dump" "$work/full"

# The program runs in a mount namespace of its own, in which "full" is a
# small tmpfs that a filler file takes up to the last byte: unshare as root,
# else in a user namespace where the system allows one.
for unshare in "unshare -m" "unshare -Urm"; do
    if $unshare sh -c "mount -t tmpfs -o size=64k tmpfs '$work/full'" 2>/dev/null; then
        break
    fi
    unshare=
done
[ -n "$unshare" ] || {
    echo "SKIPPED: no mount namespace for the full disk's tmpfs here"
    exit 77
}
cat >"$work/on-full-disk.sh" <<WRAPPER
#!/bin/sh
# The program with "$work/full" as a full tmpfs.
exec $unshare sh -c 'mount -t tmpfs -o size=64k tmpfs "$work/full" &&
    { dd if=/dev/zero of="$work/full/filler" bs=4k 2>/dev/null || true; } &&
    exec "\$0" "\$@"' "$program" "\$@"
WRAPPER
chmod +x "$work/on-full-disk.sh"
program="$work/on-full-disk.sh"

cat >"$work/journey.sh" <<'JOURNEY'
set -eu
program=$1 work=$2 artefacts=$3
. "$4"
export SORVIMAX_SCREEN_DUMP="$work/dump"

# dialog_step <name> <mark> <title pattern>: waits for the dialog, keeps a
# screenshot of it and copies the texts the log gave for it to
# work/<name>.texts; fails the journey when it does not come.
dialog_step() {
    wait_for_dialog "$2" "$3" >/dev/null || { echo "FAIL: no dialog \"$3\" for $1"; stop_program; exit 1; }
    wait_for_log_after "$2" '^dialog texts ' || { echo "FAIL: no texts of the dialog for $1"; stop_program; exit 1; }
    import -window root "$artefacts/japanese-$1.png"
    tail -n +"$(($2 + 1))" "$SORVIMAX_TEST_LOG" | grep '^dialog texts ' | tail -n 1 >"$work/$1.texts"
}

start_program
wait_for_start_menu || { kill "$first"; exit 1; } # after the splash's two seconds
# The start menu's first item: a new estimate; one row typed changes it.
xdotool key Down Return
wait_for_screen_ready 0 || echo "FAIL: the new estimate's screen did not wait for input"
screen_type KISO
screen_keys Return

# The search dialog, cancelled with Esc.
mark=$(log_mark)
menu alt+e f || { stop_program; exit 1; }
dialog_step 1-search "$mark" '検索文字列の入力'
xdotool key Escape
wait_until_gone '^検索文字列の入力$' || echo "FAIL: Esc left the search dialog open"
wait_for_screen_idle || true

# An open dialog (Edit > 項目マスターの編集, the menu's last item; File >
# Open shows the explorer instead), and a name that is not there.
mark=$(log_mark)
menu alt+e Up Return || { stop_program; exit 1; }
dialog_step 2-open "$mark" '.*マスターファイルを開く'
mark=$(log_mark)
xdotool type --delay 30 "$work/none.qzItm"
xdotool key Return
dialog_step 3-not-found "$mark" '.*マスターファイルを開く'
# The box closes; the dialog, alone with its title again, takes the keys
# (there is no window manager to give it them back).
before=$(program_windows)
xdotool key Return
wait_for_program_windows -lt "$before" || echo "FAIL: the box stayed open"
xdotool windowfocus --sync "$(wait_for_window '.*マスターファイルを開く$')"
xdotool key Escape
wait_until_gone 'マスターファイルを開く$' || echo "FAIL: Esc left the open dialog open"

# The save dialog, and a save onto the full disk: two boxes, the first
# names the error.
mark=$(log_mark)
menu alt+f a || { stop_program; exit 1; }
dialog_step 4-save "$mark" 'Sorvi見積書データファイル名を付けて保存'
mark=$(log_mark)
xdotool type --delay 30 "$work/full/kiso.qzDat"
xdotool key Return
dialog_step 5-disk-full "$mark" 'Sorvi 見積書の保存'
mark=$(log_mark)
xdotool key Return
dialog_step 6-not-saved "$mark" 'Sorvi 見積書の保存'
xdotool key Return
wait_until_gone '^Sorvi 見積書の保存$' || echo "FAIL: the save failure's box stayed open"
wait_for_screen_idle || true

# The question on closing the changed estimate, answered いいえ (N).
mark=$(log_mark)
menu alt+f c || { stop_program; exit 1; }
dialog_step 7-close "$mark" '見積書データファイル保存の確認'
mark=$(log_mark)
xdotool key n
wait_for_log_after "$mark" '^screen ended ' || echo "FAIL: いいえ did not close the estimate window"
stop_program
JOURNEY

run_on_display
grep -q "program ended with 0" "$work/out.txt" || fail "the program did not end with 0"
grep -q "^FAIL" "$work/out.txt" && fail "the journey failed (see above)"

# says <step> <fixed text>...: the dialog of the step showed every text.
says() {
    step=$1
    shift
    for text in "$@"; do
        grep -qF -- "$text" "$work/$step.texts" || {
            echo "FAIL: the dialog of step $step does not say \"$text\""
            cat "$work/$step.texts"
            exit 1
        }
    done
}
# never_says <step> <fixed text>...: the dialog of the step showed none.
never_says() {
    step=$1
    shift
    for text in "$@"; do
        ! grep -qF -- "$text" "$work/$step.texts" || {
            echo "FAIL: the dialog of step $step says \"$text\""
            cat "$work/$step.texts"
            exit 1
        }
    done
}
for step in 1-search 2-open 3-not-found 4-save 5-disk-full 6-not-saved 7-close; do
    cp "$work/$step.texts" "$artefacts/japanese-$step.txt"
done
says 1-search '文 字 列' 'OK' 'キャンセル'
never_says 1-search 'Cancel'
says 2-open 'ファイル名' 'キャンセル'
never_says 2-open 'Look in' 'File name' 'Cancel' '&Open'
says 3-not-found 'none.qzItm' 'ファイルが見つかりません'
never_says 3-not-found 'File not found'
says 4-save 'ファイル名' '保存' 'キャンセル'
never_says 4-save 'Look in' 'File name' '&Save' 'Cancel'
says 5-disk-full 'ディスクの空き領域が不足しています.'
never_says 5-disk-full 'No space left on device'
says 6-not-saved 'kiso.qzDat の保存に失敗しました.'
says 7-close 'は変更されています.' 'はい' 'いいえ' 'キャンセル'
never_says 7-close '&Yes' '&No' 'Cancel'
echo "PASSED: Japanese journey (screenshots in $artefacts)"
