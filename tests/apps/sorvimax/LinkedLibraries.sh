#!/bin/sh
# The libraries the program's modules hold are not linked into the program
# itself: the system would map and link them at every start, though most
# starts never print, chart, reach the network or check an update's
# signature.
#
#   LinkedLibraries.sh <program>
set -eu
program=${1:?program}
command -v readelf >/dev/null || { echo "SKIPPED: readelf is missing"; exit 77; }

needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
echo "$needed"
bad=0
for library in libsodium libQt6Network libQt6PrintSupport libQt6Charts; do
    if echo "$needed" | grep -q "^$library\."; then
        echo "the program links $library, which only a module needs"
        bad=1
    fi
done
exit $bad
