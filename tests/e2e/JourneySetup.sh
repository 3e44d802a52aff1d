# Sourced by the end-to-end journeys after they set "artefacts": skips the
# test (exit 77) when a tool of the X display is missing, makes the artefact
# folder absolute, and makes "work", a temporary folder removed at the end,
# with the program's home, settings, data and runtime folders in it; "display"
# names the helpers for the part of the journey on the X display.
for tool in Xvfb xdotool xmodmap import montage; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is missing (scripts/install-deps.sh installs it)"
        exit 77
    fi
done
mkdir -p "$artefacts"
artefacts=$(cd "$artefacts" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/config/Sorvimax" "$work/share" "$work/run"
chmod 700 "$work/run"
display="$(cd "$(dirname "$0")" && pwd)/JourneyDisplay.sh"

# tenths <count>: a wait of count tenths of a second, made longer by the
# factor SORVI_JOURNEY_WAIT_SCALE (the sanitizer build's journeys run the
# program several times slower); every wait of a journey goes through it.
tenths() {
    echo $(($1 * ${SORVI_JOURNEY_WAIT_SCALE:-1}))
}

# run_on_display: runs work/journey.sh on a fresh X display with the
# program, the work and artefact folders and the display helpers as its
# arguments; what it prints goes to work/out.txt as well. The X server
# picks a free display number itself and says which once it takes
# connections (-displayfd): journeys that start at the same moment never
# share a display, as they could when each chose a number that looked free
# (xvfb-run -a), and one journey's end then took the other's display away.
# The server keeps its state while no program is connected (-noreset): a
# journey that ends and starts the program again keeps its keyboard map.
# The server repeats no key (-r): on a loaded machine xdotool's release of
# a key can come later than the repeat delay, and the program then got the
# key twice ("1000" typed became "11000").
# The program's test log stays with the artefacts (<journey>-events.log),
# to tell afterwards what the program saw of a failed journey. The screen
# is 1280x1024 unless "screen_size" names another (e.g. 1024x768x24).
run_on_display() {
    rm -f "$work/display-number"
    Xvfb -displayfd 3 -screen 0 "${screen_size:-1280x1024x24}" -nolisten tcp -noreset -r 3>"$work/display-number" \
        2>"$work/xvfb.txt" &
    xvfb=$!
    for _ in $(seq 1 "$(tenths 300)"); do
        [ -s "$work/display-number" ] && break
        kill -0 "$xvfb" 2>/dev/null || break
        sleep 0.1
    done
    [ -s "$work/display-number" ] || { cat "$work/xvfb.txt"; kill "$xvfb" 2>/dev/null; fail "the X server did not start"; }
    DISPLAY=":$(cat "$work/display-number")" sh "$work/journey.sh" "$program" "$work" "$artefacts" "$display" |
        tee "$work/out.txt"
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    cp "$work/events.log" "$artefacts/$(basename "$0" .sh)-events.log" 2>/dev/null || true
    contact_sheet
}

# contact_sheet: puts the journey's screenshots, in the order taken
# (work/screenshots.txt), on one picture, each captioned with its number and
# step: artefacts/<journey>-sheet.png, for a reviewer to look at the whole
# journey at once. Written aside and renamed; a journey without screenshots
# has none.
contact_sheet() {
    [ -s "$work/screenshots.txt" ] || return 0
    set --
    n=0
    awk '!seen[$0]++' "$work/screenshots.txt" >"$work/shots.txt"
    while IFS= read -r shot; do
        [ -f "$shot" ] || continue
        n=$((n + 1))
        set -- "$@" -label "$n $(basename "$shot" .png)" "$shot"
    done <"$work/shots.txt"
    [ "$n" -gt 0 ] || return 0
    sheet="$artefacts/$(basename "$0" .sh)-sheet.png"
    # The captions in the program's own Gothic font, which every machine
    # that runs the program has (ImageMagick's default font may be missing).
    font=$(fc-match -f '%{file}' IPAGothic 2>/dev/null || true)
    montage ${font:+-font "$font"} -pointsize 22 "$@" -tile 3x -geometry 640x512+6+6 -depth 8 \
        "$work/sheet.png" && mv "$work/sheet.png" "$sheet" || echo "no contact sheet: montage failed"
}

# fail: ends the journey as failed with the reason given.
fail() {
    echo "FAIL: $*"
    exit 1
}
