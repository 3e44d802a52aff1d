# Sourced by the end-to-end journeys after they set "artefacts": skips the
# test (exit 77) when a tool of the X display is missing, makes the artefact
# folder absolute, and makes "work", a temporary folder removed at the end,
# with the program's home, settings, data and runtime folders in it; "display"
# names the helpers for the part of the journey on the X display.
for tool in xvfb-run xdotool import; do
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

# run_on_display: runs work/journey.sh on a fresh X display with the
# program, the work and artefact folders and the display helpers as its
# arguments; what it prints goes to work/out.txt as well. The program's
# test log stays with the artefacts, to tell afterwards what the program
# saw of a failed journey.
run_on_display() {
    xvfb-run -a -s '-screen 0 1280x1024x24' sh "$work/journey.sh" "$program" "$work" "$artefacts" "$display" |
        tee "$work/out.txt"
    cp "$work/events.log" "$artefacts/events.log" 2>/dev/null || true
}

# fail: ends the journey as failed with the reason given.
fail() {
    echo "FAIL: $*"
    exit 1
}
