#!/bin/sh
# The journeys' own harness: a journey that stops on a failure of its own
# while the program it started still runs ends at once, and so does the
# program, instead of the program keeping the journey's output open until
# the test's time runs out. The program here is a stand-in that only waits,
# started as a journey starts the real one.
#
# Usage: AbandonedJourney.sh <sorvimax binary, unused> <artefact folder>
set -eu
artefacts=$2
. "$(dirname "$0")/JourneySetup.sh"
program="$work/stand-in"
# The stand-in waits to read a pipe nobody ever writes to, with the journey's
# output open, as a program left running keeps it.
mkfifo "$work/never"
cat >"$program" <<'STANDIN'
#!/bin/sh
echo $$ >"$(dirname "$0")/stand-in.pid"
exec cat "$(dirname "$0")/never"
STANDIN
chmod +x "$program"

cat >"$work/journey.sh" <<'JOURNEY'
set -eu
program=$1 work=$2 artefacts=$3
. "$4"
"$program" &
first=$!
for _ in $(seq 1 "$(tenths 300)"); do
    [ -s "$work/stand-in.pid" ] && break
    sleep 0.1
done
[ -s "$work/stand-in.pid" ] || { echo "FAIL: the stand-in did not start"; exit 1; }
echo "the journey stops here, with its program running"
exit 1
JOURNEY

started=$(date +%s)
run_on_display
grep -q "^FAIL" "$work/out.txt" && fail "see above"
took=$(($(date +%s) - started))
[ "$took" -lt 60 ] || fail "the journey ended only after $took s"
# Killed, it may stay a moment until its new parent has reaped it.
for _ in $(seq 1 "$(tenths 300)"); do
    kill -0 "$(cat "$work/stand-in.pid")" 2>/dev/null || break
    sleep 0.1
done
! kill -0 "$(cat "$work/stand-in.pid")" 2>/dev/null || fail "the program the journey left running still runs"
echo "PASSED: abandoned journey ($took s)"
