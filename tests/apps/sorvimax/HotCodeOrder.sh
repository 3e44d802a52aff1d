#!/bin/sh
# The functions of apps/sorvimax/hot-code.order that the program has lie
# side by side in its code: the stretch from the first to the last of them
# is at most half as long again as their own sizes (thunks and aliases the
# compiler puts beside them take the rest). Linked in the compiler's order
# they spread over nearly the whole program, several times their size.
#
#   HotCodeOrder.sh <program> <order file>
set -eu
program=${1:?program}
order=${2:?order file}
command -v nm >/dev/null || { echo "SKIPPED: nm is missing"; exit 77; }

nm --defined-only -S -t d "$program" | awk -v order="$order" '
    BEGIN { while ((getline name < order) > 0) listed[name] = 1 }
    $3 ~ /^[tTwW]$/ && ($4 in listed) {
        start = $1 + 0; size = $2 + 0
        if (found == 0 || start < first) first = start
        if (found == 0 || start + size > last) last = start + size
        found++; bytes += size
    }
    END {
        if (found < 100) { printf "only %d of the listed functions are in the program\n", found; exit 1 }
        span = last - first
        printf "%d listed functions, %d bytes, over a stretch of %d bytes\n", found, bytes, span
        if (span * 2 > bytes * 3) { print "the listed functions are not side by side"; exit 1 }
    }'
