# Sourced by the part of a journey that runs on the X display, with
# "program", "work" and "artefacts" set: puts the program's folders and its test witness
# (work/events.log) into the environment and defines start_program.
export SORVIMAX_HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/share" \
    XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb SORVIMAX_TEST_LOG="$work/events.log"

# A journey that stops on a failure of its own ("exit 1" after a wait that
# ran out) ends the program it started ("first") as well: left running, the
# program would keep the journey's output open and the test would hang until
# its time ran out. A journey may set a trap of its own after this one.
trap '[ -z "${first:-}" ] || kill -KILL "$first" 2>/dev/null || true' EXIT

# tenths <count>: a wait of count tenths of a second, made longer by the
# factor SORVI_JOURNEY_WAIT_SCALE (the sanitizer build's journeys run the
# program several times slower); every wait of a journey goes through it.
tenths() {
    echo $(($1 * ${SORVI_JOURNEY_WAIT_SCALE:-1}))
}

# import [arguments...] <file>: ImageMagick's import, the file noted in
# work/screenshots.txt, in order, for the journey's contact sheet.
import() {
    for jd_shot; do :; done
    command import "$@" && printf '%s\n' "$jd_shot" >>"$work/screenshots.txt"
}

# start_program [arguments...]: starts the program in the background, sets
# "first" to its process and "window" to its main window; fails the journey
# when no main window appears within thirty seconds (a loaded machine may
# take that long). Qt names its unmapped 1x1
# client-leader window after the program as well: only a viewable window
# is the main window. A journey of another program sets "window_name" (a
# pattern of its main window's name, default ^Sorvimax$) and "window_class"
# (its windows' class, default sorvimax), which the window counts below use
# as well.
start_program() {
    "$program" "$@" &
    first=$!
    window=$(wait_for_window "${window_name:-^Sorvimax\$}" 300) || { echo "FAIL: no main window"; kill "$first"; exit 1; }
}

# wait_for_window <name pattern> [tenths of a second, default 300]: prints
# the first viewable window whose name matches; fails when none appears in
# time.
wait_for_window() {
    for _ in $(seq 1 "$(tenths "${2:-300}")"); do
        found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
        [ -n "$found" ] && { echo "$found"; return 0; }
        sleep 0.1
    done
    return 1
}

# wait_until_gone <name pattern>: waits up to thirty seconds until no
# viewable window's name matches; fails when one stays.
wait_until_gone() {
    for _ in $(seq 1 "$(tenths 300)"); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}

# focus_main_window: gives the main window the keyboard. There is no window
# manager on the display, so "windowactivate" (which asks one) cannot work;
# the input focus is set directly and Qt activates the window on it.
focus_main_window() {
    xdotool windowfocus --sync "$window"
}

# menu <keys...>: opens a menu of the menu bar with Alt and its mnemonic and
# picks items by their mnemonics, e.g. "menu alt+k s" (Up, Down, Home and
# End move within the menu). Each other key waits until the program's
# windows changed (a menu opened, a submenu opened, the menu
# closed or a dialog took its place); fails when the menu did not open.
menu() {
    focus_main_window
    open_popup "$1" || return 1
    shift
    for jd_key in "$@"; do
        case $jd_key in
        Up | Down | Home | End)
            # moves within the open menu: no window changes
            xdotool key "$jd_key"
            continue
            ;;
        esac
        jd_before=$(program_window_ids)
        xdotool key "$jd_key"
        for _ in $(seq 1 "$(tenths 300)"); do
            [ "$(program_window_ids)" != "$jd_before" ] && break
            sleep 0.1
        done
    done
}

# stop_program: ends the program as a desktop session ends it (its main
# window closes as by the user) and prints "program ended with <code>". A
# program still running twenty seconds later (a question left open on a
# document the journey did not mean to change) is screenshot as
# artefacts/not-ended.png, reported and killed, instead of hanging the
# journey until the test's time runs out.
stop_program() {
    kill -TERM "$first"
    for _ in $(seq 1 "$(tenths 200)"); do
        kill -0 "$first" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$first" 2>/dev/null; then
        import -window root "$artefacts/not-ended.png" || true
        echo "FAIL: the program did not end within twenty seconds of SIGTERM (see not-ended.png)"
        kill -KILL "$first"
    fi
    code=0
    wait "$first" || code=$?
    echo "program ended with $code"
}

# The number of viewable windows of the program: the main window, its
# dialogs and its pop-up menus (a menu is found by its class only).
program_windows() {
    xdotool search --onlyvisible --class "${window_class:-sorvimax}" 2>/dev/null | wc -l
}

# The program's viewable windows, one id a line, sorted.
program_window_ids() {
    xdotool search --onlyvisible --class "${window_class:-sorvimax}" 2>/dev/null | sort
}

# wait_for_program_windows <-gt|-lt> <count>: waits up to thirty seconds
# until the number of the program's viewable windows is greater (-gt) or
# less (-lt) than count; fails when it does not come to be.
wait_for_program_windows() {
    for _ in $(seq 1 "$(tenths 300)"); do
        [ "$(program_windows)" "$1" "$2" ] && return 0
        sleep 0.1
    done
    return 1
}

# open_popup <keys...>: presses the keys and waits until the program wrote
# that a menu popped up and takes the keys ("popup shown", keys typed
# before would go to the window under it) and the menu stands on the
# display; "popup" is then its window. Fails when none does. A menu that
# closed again by itself before the journey's next key (a window the
# program activated late, on a loaded machine, closes it) is opened once
# more, up to three times, rather than handing those keys to the window
# under it.
open_popup() {
    for jd_try in 1 2 3; do
        jd_mark=$(log_mark)
        jd_before=$(program_window_ids)
        xdotool key "$@"
        wait_for_popup "$jd_mark" "$jd_before" || { echo "FAIL: no pop-up menu after $*"; return 1; }
        tail -n +"$((jd_mark + 1))" "$SORVIMAX_TEST_LOG" | grep -q '^popup closed ' || return 0
        echo "the menu of $* closed by itself (try $jd_try); opened again"
        for _ in $(seq 1 "$(tenths 300)"); do
            program_window_ids | grep -qxF -- "$popup" || break
            sleep 0.1
        done
    done
    echo "FAIL: the menu of $* kept closing by itself"
    return 1
}

# wait_for_popup <mark> <window ids before>: waits until a menu popped up
# after mark and stands on the display as a window that was not among the
# ids; sets "popup" to it. Fails when it does not come to be.
wait_for_popup() {
    wait_for_log_after "$1" '^popup shown ' || return 1
    for _ in $(seq 1 "$(tenths 300)"); do
        popup=$(program_window_ids | grep -vxF -- "$2" | head -n 1 || true)
        [ -n "$popup" ] && return 0
        sleep 0.1
    done
    return 1
}

# pick_in_popup <key>: picks an item of the menu open_popup opened by its
# mnemonic and waits until that menu has left the display (a dialog the
# item opens may take its place).
pick_in_popup() {
    xdotool key "$1"
    for _ in $(seq 1 "$(tenths 300)"); do
        program_window_ids | grep -qxF -- "$popup" || return 0
        sleep 0.1
    done
    echo "FAIL: the pop-up menu stayed open after $1"
    return 1
}

# The helpers' own variables start with jd_, so that they leave a
# journey's variables alone.

# The waits on the program's test log (SORVIMAX_TEST_LOG). The program
# writes, among others:
#   "screen ready <n>"   estimate screen n drew what it had to and waits for
#                        input (its screen dump is written just before);
#   "screen busy <n>"    input woke screen n;
#   "screen ended <n>"   the routine of screen n ended (its window closes);
#   "screen painted <n>" the window of screen n painted what the screen
#                        showed when it last came to wait for input;
#   "dialog shown <title>" a dialog or message box became the active window
#                        and takes keys;
#   "popup shown <title>"  a menu popped up and takes keys (a caption
#                        without "&", else the menu's object name);
#   "popup closed <title>" that menu left the display;
#   "start menu"         the start menu popped up after the splash;
#   "action <name> on|off" a command of the main window's menus and tool
#                        bars (its object name) was enabled or disabled.
# A journey takes a mark before the action and waits for the line after it:
#   mark=$(log_mark); xdotool key F5; wait_for_screen_ready "$mark" || fail ...
#   mark=$(log_mark); xdotool key alt+s; wait_for_dialog "$mark" '検索' || ...
# screen_keys and screen_type do the first for each key they press.

# log_mark: prints the number of lines the test log holds now.
log_mark() {
    if [ -f "$SORVIMAX_TEST_LOG" ]; then wc -l <"$SORVIMAX_TEST_LOG"; else echo 0; fi
}

# wait_for_log_after <mark> <extended regular expression> [tenths of a second,
# default 300]: waits until a line written after mark matches; fails when
# none does in time.
wait_for_log_after() {
    for _ in $(seq 1 "$(tenths "${3:-300}")"); do
        tail -n +"$(($1 + 1))" "$SORVIMAX_TEST_LOG" 2>/dev/null | grep -Eq -- "$2" && return 0
        sleep 0.1
    done
    return 1
}

# wait_for_screen_ready <mark> [tenths]: waits until an estimate screen
# waited for input after mark.
wait_for_screen_ready() {
    wait_for_log_after "$1" '^screen ready ' "${2:-300}"
}

# wait_for_new_screen_ready <mark> [tenths]: waits until a screen that first
# showed itself after mark (the window of a new estimate) waited for input.
# A window open before mark may wait for input again after it too (when a
# menu over it closes), which says nothing of the new one.
wait_for_new_screen_ready() {
    for _ in $(seq 1 "$(tenths "${2:-300}")"); do
        [ -f "$SORVIMAX_TEST_LOG" ] && awk -v mark="$1" '
            /^screen [a-z]+ [0-9]+$/ {
                if (NR <= mark) seen[$3] = 1
                else if ($2 == "ready" && !($3 in seen)) { found = 1; exit }
            }
            END { exit !found }' "$SORVIMAX_TEST_LOG" && return 0
        sleep 0.1
    done
    return 1
}

# wait_for_screen_woken <mark> [tenths]: waits until input woke an estimate
# screen after mark and the screen then waited for input again. A key that
# makes the screen post a pop-up menu lets the screen wait for input while
# the menu still stands, so a "screen ready" line after a mark taken with
# the menu open may stand for that wait and not for the pick's work.
wait_for_screen_woken() {
    for _ in $(seq 1 "$(tenths "${2:-300}")"); do
        tail -n +"$(($1 + 1))" "$SORVIMAX_TEST_LOG" 2>/dev/null |
            awk '/^screen busy / { woken = 1 } woken && /^screen ready / { found = 1 } END { exit !found }' && return 0
        sleep 0.1
    done
    return 1
}

# wait_for_dialog <mark> <title pattern> [tenths]: waits until a dialog
# whose title matches the pattern (an extended regular expression, matched
# from the start of the title) became active after mark; prints its
# window.
wait_for_dialog() {
    wait_for_log_after "$1" "^dialog shown ($2)" "${3:-300}" || return 1
    wait_for_window "^($2)" 300
}

# wait_for_action <object name> <on|off>: waits until the command's last
# change left it so (a command starts enabled); fails when it does not come
# to be.
wait_for_action() {
    for _ in $(seq 1 "$(tenths 300)"); do
        jd_state=$(grep -E "^action $1 (on|off)$" "$SORVIMAX_TEST_LOG" 2>/dev/null | tail -n 1 | sed 's/.* //')
        [ "${jd_state:-on}" = "$2" ] && return 0
        sleep 0.1
    done
    return 1
}

# wait_for_start_menu: waits until the start menu popped up after the
# splash and stands on the display; fails when it does not.
wait_for_start_menu() {
    wait_for_log_after 0 '^start menu$' || { echo "FAIL: no start menu"; return 1; }
    wait_for_program_windows -gt 1 || { echo "FAIL: the start menu is not on the display"; return 1; }
}

# screen_keys <keys...>: presses the keys one after the other, each once
# the estimate screen took the one before and waits for input again; fails
# when it does not. Only for keys the screen handles itself (a key that
# opens a dialog never lets the screen wait again).
screen_keys() {
    for jd_key in "$@"; do
        press_on_screen "$jd_key" key "$jd_key" || return 1
    done
}

# screen_type <text>: types the text character by character as screen_keys
# presses keys.
screen_type() {
    jd_text=$1
    while [ -n "$jd_text" ]; do
        jd_rest=${jd_text#?}
        jd_char=${jd_text%"$jd_rest"}
        jd_text=$jd_rest
        press_on_screen "$jd_char" type "$jd_char" || return 1
    done
}

# press_on_screen <what> <xdotool command...>: runs the xdotool command and
# waits until the estimate screen took it and waits for input again. A key
# may wake a screen more than once (a window switch wakes both): it also
# waits until no screen is busy.
press_on_screen() {
    jd_what=$1
    shift
    jd_mark=$(log_mark)
    xdotool "$@"
    wait_for_screen_ready "$jd_mark" || { echo "FAIL: the screen did not wait for input again after $jd_what"; return 1; }
    wait_for_screen_idle || { echo "FAIL: a screen stayed busy after $jd_what"; return 1; }
}

# wait_for_screen_idle [tenths, default 300]: waits until no estimate
# screen of the log is busy (its last line is "screen ready" or "ended") and
# the log stayed so over one more look; nothing to wait for without a
# screen.
# wait_for_screen_painted [tenths]: waits until every estimate screen that
# waits for input painted its window after it came to wait ("screen
# painted <n>" after its last "screen ready <n>").
wait_for_screen_painted() {
    for _ in $(seq 1 "$(tenths "${1:-300}")"); do
        awk '$1 == "screen" && $2 ~ /^(ready|busy|ended)$/ { state[$3] = $2; painted[$3] = 0 }
             $1 == "screen" && $2 == "painted" { painted[$3] = 1 }
             END { for (n in state) if (state[n] == "ready" && !painted[n]) exit 1 }' \
            "$SORVIMAX_TEST_LOG" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

wait_for_screen_idle() {
    jd_previous=
    for _ in $(seq 1 "$(tenths "${1:-300}")"); do
        jd_last=$(grep -E '^screen (ready|busy|ended) ' "$SORVIMAX_TEST_LOG" 2>/dev/null |
            awk '{ state[$3] = $2 } END { for (n in state) if (state[n] == "busy") busy = 1; print busy ? "busy" : "idle" }')
        jd_now=$(log_mark)
        [ "$jd_last" = idle ] && [ "$jd_now" = "$jd_previous" ] && return 0
        jd_previous=$jd_now
        sleep 0.1
    done
    return 1
}

# keep_screen <name>: waits until the estimate screens have drawn and wait
# for input, then keeps a screenshot as artefacts/<name>.png and the newest
# screen dump of SORVIMAX_SCREEN_DUMP (CP932, as written) as
# artefacts/<name>.txt when the journey set that folder.
keep_screen() {
    wait_for_screen_idle || echo "the screen did not come to wait for input before $1"
    wait_for_screen_painted || echo "a screen was not painted before $1"
    import -window root "$artefacts/$1.png"
    [ -n "${SORVIMAX_SCREEN_DUMP:-}" ] || return 0
    dump=$(ls -t "$SORVIMAX_SCREEN_DUMP"/screen-*.txt 2>/dev/null | head -n 1 || true)
    [ -n "$dump" ] && cp "$dump" "$artefacts/$1.txt"
    return 0
}

# wait_for_log <extended regex> [tenths of a second, default 300]: waits
# until the program's test log has a line that matches; fails when none
# comes in time.
wait_for_log() {
    for _ in $(seq 1 "$(tenths "${2:-300}")"); do
        grep -Eq "$1" "$SORVIMAX_TEST_LOG" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

# log_count <extended regex>: prints the number of lines of the program's
# test log that match.
log_count() {
    grep -Ec "$1" "$SORVIMAX_TEST_LOG" 2>/dev/null || true
}

# wait_for_log_count <extended regex> <count> [tenths, default 300]: waits
# until more than count lines of the test log match; fails when they do not.
wait_for_log_count() {
    for _ in $(seq 1 "$(tenths "${3:-300}")"); do
        [ "$(log_count "$1")" -gt "$2" ] && return 0
        sleep 0.1
    done
    return 1
}

# other_program_window: prints a viewable window of the program other than
# the main window (a box, a dialog or a menu in front of it); fails when
# there is none.
other_program_window() {
    found=$(xdotool search --onlyvisible --class sorvimax 2>/dev/null | grep -vx "$window" | head -n 1 || true)
    [ -n "$found" ] && { echo "$found"; return 0; }
    return 1
}

# wait_until_ended <tenths of a second>: waits until the process "first"
# has ended; fails when it still runs then.
wait_until_ended() {
    for _ in $(seq 1 "$(tenths "$1")"); do
        kill -0 "$first" 2>/dev/null || return 0
        sleep 0.1
    done
    kill -0 "$first" 2>/dev/null && return 1
    return 0
}

# bind_text_keys <text>: gives every character of the text beyond ASCII a
# key of its own on the display's keyboard map, two characters a key
# (plain and with Shift), so that "xdotool type" finds them mapped.
# Without it xdotool maps a spare key for each such character just before
# pressing it and unmaps it just after; a program slow to read the new map
# reads the restored one and loses the character. Call it before the
# program starts (the display keeps the map: its server never resets).
bind_text_keys() {
    jd_codes=$(printf '%s' "$1" | iconv -f UTF-8 -t UTF-32BE | od -An -tx1 -v |
        tr -s ' \n' ' ' | awk '{ for (i = 1; i + 3 <= NF; i += 4) { c = $i $(i + 1) $(i + 2) $(i + 3); sub(/^0+/, "", c); if (length(c) > 2 || c > "7f") print c } }' |
        awk '!seen[$0]++')
    jd_spare=$(xmodmap -pke | awk 'NF == 3 && $2 > 8 { print $2 }')
    set -- $jd_codes
    for jd_keycode in $jd_spare; do
        [ $# -eq 0 ] && break
        jd_first=$(printf '0x%x' $((0x1000000 + 0x$1)))
        shift
        jd_second=NoSymbol
        if [ $# -gt 0 ]; then
            jd_second=$(printf '0x%x' $((0x1000000 + 0x$1)))
            shift
        fi
        xmodmap -e "keycode $jd_keycode = $jd_first $jd_second"
    done
    [ $# -eq 0 ] || { echo "FAIL: no spare key left for the text $1"; return 1; }
}
