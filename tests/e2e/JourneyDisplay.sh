# Sourced by the part of a journey that runs on the X display, with
# "program" and "work" set: puts the program's folders and its test witness
# (work/events.log) into the environment and defines start_program.
export SORVIMAX_HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/share" \
    XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb SORVIMAX_TEST_LOG="$work/events.log"

# start_program [arguments...]: starts the program in the background, sets
# "first" to its process and "window" to its main window; fails the journey
# when no main window appears within ten seconds.
start_program() {
    "$program" "$@" &
    first=$!
    window=""
    for _ in $(seq 1 100); do
        window=$(xdotool search --name '^Sorvimax$' 2>/dev/null | head -n 1 || true)
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || { echo "FAIL: no main window"; kill "$first"; exit 1; }
}

# stop_program: ends the program as a desktop session ends it (its main
# window closes as by the user) and prints "program ended with <code>".
stop_program() {
    kill -TERM "$first"
    code=0
    wait "$first" || code=$?
    echo "program ended with $code"
}
