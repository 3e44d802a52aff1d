#!/bin/sh
# A damaged estimate opened as a double-clicked file is, on the command line,
# on a real X display (Xvfb): an estimate cut in half and one with more rows
# than an estimate holds. Each shows its warning only after the splash, over
# its window, and after OK its rows in that window. SIGTERM ends the program
# within two seconds at every step: while the splash shows (the file is
# read behind it), with the warning up, and with the rows shown. Both
# programs ignore the signal of a file-size limit, so that a write past the
# limit fails with its message instead of ending them. Screenshots stay in
# the artefact folder.
#
# Usage: DamagedStartJourney.sh <sorvimax binary> <estimate file> <QzLayout binary> <artefact folder>
set -eu
program=$1
sample=$2
designer=$3
artefacts=$4
. "$(dirname "$0")/JourneySetup.sh"
mkdir -p "$work/data" "$work/dump"

# The estimates, made from the sample's header and first row (in UTF-8 here,
# CP932 in the files): rows named 項目 1, 項目 2, ... The header's 15th field
# is the row count the file announces.
iconv -f CP932 -t UTF-8 "$sample" | tr -d '\r' >"$work/sample.txt"
# estimate <announced rows> <rows written> <file>
estimate() {
    awk -F '\t' -v announced="$1" -v written="$2" 'BEGIN { OFS = "\t" }
        NR == 1 { print; next }
        NR == 2 { $15 = announced; print; next }
        NR == 3 { for (i = 1; i <= written; i++) { $4 = "項目 " i; print }; exit }' "$work/sample.txt" |
        sed 's/$/\r/' | iconv -f UTF-8 -t CP932 >"$3"
}
# Cut in half: 40 rows announced, the first 20 there.
estimate 40 20 "$work/data/cut.qzDat"
# One row more than an estimate holds.
estimate 30001 30001 "$work/data/oversized.qzDat"

cat >"$work/journey.sh" <<'JOURNEY'
set -eu
program=$1 work=$2 artefacts=$3
. "$4"
export SORVIMAX_SCREEN_DUMP="$work/dump"
fail() {
    echo "FAIL: $*"
    exit 1
}

# terminate <step>: SIGTERM, and the program must be gone within two
# seconds.
terminate() {
    kill -TERM "$first"
    if ! wait_until_ended 20; then
        import -window root "$artefacts/damaged-not-ended.png" || true
        kill -KILL "$first"
        fail "$1: the program still ran two seconds after SIGTERM (see damaged-not-ended.png)"
    fi
    wait "$first" || true
    echo "$1: ended within two seconds of SIGTERM"
}

# The signals the process ignores include SIGXFSZ (25: bit 24 of the mask).
ignores_file_size_signal() {
    mask=$(awk '/^SigIgn:/ { print $2 }' "/proc/$1/status")
    [ $(((0x$mask >> 24) & 1)) -eq 1 ]
}

# The warning box of the estimate's load, after mark; "box" is its window.
wait_for_warning() {
    box=$(wait_for_dialog "$1" 'Sorvi 見積書の読み込み') || return 1
}

for kind in cut oversized; do
    case $kind in
    cut) read_text="40 行中 20 行を読み込みました." last_row="項目 20" ;;
    oversized) read_text="30001 行中 30000 行を読み込みました." last_row="" ;;
    esac
    file="$work/data/$kind.qzDat"

    # 1. While the splash shows and the file is read behind it: at once.
    mark=$(log_mark)
    start_program "$file"
    tail -n +"$((mark + 1))" "$SORVIMAX_TEST_LOG" | grep -q '^splash closed$' &&
        echo "$kind: the splash had closed already (a slow display)"
    terminate "$kind, splash"
    # Ended before its window showed: nothing was shown of the file.
    after=$(tail -n +"$((mark + 1))" "$SORVIMAX_TEST_LOG")
    if ! printf '%s\n' "$after" | grep -q '^splash closed$' && printf '%s\n' "$after" | grep -q '^dialog shown '; then
        fail "$kind: a box showed while the program ended behind the splash"
    fi

    # 2. The warning, once the splash has gone and the window shows.
    mark=$(log_mark)
    start_program "$file"
    ignores_file_size_signal "$first" || fail "the program does not ignore SIGXFSZ"
    import -window root "$artefacts/damaged-$kind-splash.png"
    wait_for_warning "$mark" || fail "$kind: no warning"
    after=$(tail -n +"$((mark + 1))" "$SORVIMAX_TEST_LOG")
    splash=$(printf '%s\n' "$after" | grep -n -m 1 '^splash closed$' | cut -d: -f1)
    shown=$(printf '%s\n' "$after" | grep -n -m 1 '^dialog shown Sorvi 見積書の読み込み' | cut -d: -f1)
    [ -n "$splash" ] && [ "$splash" -lt "$shown" ] || fail "$kind: the warning came before the splash closed"
    printf '%s\n' "$after" | grep -q "^dialog texts 見積書ファイルを最後まで読み込めませんでした. $read_text" ||
        fail "$kind: the warning does not say $read_text"
    import -window root "$artefacts/damaged-$kind-warning.png"
    terminate "$kind, warning"

    # 3. OK: the rows read in the window.
    mark=$(log_mark)
    start_program "$file"
    wait_for_warning "$mark" || fail "$kind: no warning"
    xdotool windowfocus --sync "$box"
    xdotool key Return
    wait_for_screen_ready "$mark" || fail "$kind: the window did not show its rows after the warning"
    focus_main_window
    keep_screen "damaged-$kind-rows"
    dump=$(iconv -f CP932 -t UTF-8 "$artefacts/damaged-$kind-rows.txt")
    printf '%s\n' "$dump" | grep -q "項目 1 " || fail "$kind: the first row is not shown"
    [ -z "$last_row" ] || printf '%s\n' "$dump" | grep -q "$last_row " || fail "$kind: the last row read is not shown"
    echo "$kind: $read_text"
    terminate "$kind, rows"
done

# The layout designer ignores SIGXFSZ as well.
"$DESIGNER" &
first=$!
wait_for_window '^Sorvi見積書ﾚｲｱｳﾄ' 300 >/dev/null || fail "no designer window"
ignores_file_size_signal "$first" || fail "the designer does not ignore SIGXFSZ"
terminate "designer"
JOURNEY

DESIGNER=$designer
export DESIGNER
run_on_display
out="$work/out.txt"
if grep -q "^FAIL" "$out"; then
    exit 1
fi
for kind in cut oversized; do
    for step in splash warning rows; do
        grep -q "^$kind, $step: ended within two seconds of SIGTERM$" "$out" ||
            fail "$kind, $step: the program did not end within two seconds of SIGTERM"
    done
done
grep -q "^designer: ended within two seconds of SIGTERM$" "$out" || fail "the designer did not end"
# Nothing else was asked than the warnings of the load.
log="$artefacts/DamagedStartJourney-events.log"
if grep '^dialog shown ' "$log" | grep -v '^dialog shown Sorvi 見積書の読み込み$'; then
    fail "other boxes than the warnings of the load were shown"
fi
echo "PASSED: damaged start journey (screenshots in $artefacts)"
