#!/bin/sh
# Lists the functions outside tests/ that are longer than a limit (default
# 150 lines), longest first, as counted by pmccabe (Debian package pmccabe):
#     scripts/function-lengths.sh [limit]
# Exits 1 when there is any. pmccabe does not know C++17's nested namespace
# definitions ("namespace a::b {") and would take the rest of such a file
# for one function, so each file is read with those lines spelled as one
# plain namespace (the line numbers stay). Files pmccabe still cannot parse
# are named on standard error: count their functions by hand.
set -eu
limit=${1:-150}
root=$(cd "$(dirname "$0")/.." && pwd)
if ! command -v pmccabe >/dev/null 2>&1; then
    echo "pmccabe is not installed (apt-get install pmccabe)" >&2
    exit 2
fi
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cd "$root"
git ls-files --cached --others --exclude-standard '*.cpp' '*.h' | grep -v '^tests/' >"$copy/.files"
while read -r file; do
    [ -f "$file" ] || continue
    mkdir -p "$copy/$(dirname "$file")"
    sed -E 's/namespace ([A-Za-z_][A-Za-z0-9_]*)((::[A-Za-z_][A-Za-z0-9_]*)+) *\{/namespace \1_nested {/' "$file" >"$copy/$file"
    echo "$file" >>"$copy/.present"
done <"$copy/.files"
cd "$copy"
# Columns: modified and plain complexity, statements, first line, lines, place.
xargs pmccabe <"$copy/.present" 2>"$copy/.errors" |
    awk -v limit="$limit" '$5 > limit { print $5 "\t" $6 " " $7 }' | sort -rn >"$copy/.long"
sed -n 's/^"\([^"]*\)".*/could not parse all of \1/p' "$copy/.errors" | sort -u >&2
cat "$copy/.long"
[ ! -s "$copy/.long" ]
