#!/bin/sh
# Building the program's target alone builds the layout designer beside it:
# the program starts the designer from 「レイアウトの編集」, and a build of
# the program that leaves it out answers that command with an error. The
# build system is asked what a build of the program's target runs (Ninja
# lists its commands; make's plan lists the targets each one needs first);
# nothing is built.
#
#   ProgramBuildsDesigner.sh <build tool> <build folder> <program target>
#       <designer target> <designer file>
set -eu
tool=${1:?build tool}
folder=${2:?build folder}
program=${3:?program target}
designer=${4:?designer target}
designer_file=${5:?designer file}

if [ -f "$folder/build.ninja" ]; then
    # Ninja names outputs from the build folder.
    output=${designer_file#"$folder"/}
    plan=$("$tool" -C "$folder" -t commands "$program")
    if printf '%s\n' "$plan" | grep -q -- "-o $output\( \|\$\)"; then
        echo "building $program links $output"
        exit 0
    fi
elif [ -f "$folder/CMakeFiles/Makefile2" ]; then
    # make builds a target's "all" step after those it depends on; the
    # steps the program's one reaches, directly or through others.
    reached=$(awk -v start="$program.dir/all" '
        $1 ~ /\/all:$/ { from = substr($1, 1, length($1) - 1); edges[from] = edges[from] " " $2 }
        END {
            for (node in edges) if (node ~ ("/" start "$")) { queue[++n] = node; seen[node] = 1 }
            for (i = 1; i <= n; ++i) {
                k = split(edges[queue[i]], next_, " ")
                for (j = 1; j <= k; ++j) if (!(next_[j] in seen)) { seen[next_[j]] = 1; queue[++n] = next_[j] }
            }
            for (node in seen) print node
        }' "$folder/CMakeFiles/Makefile2")
    if printf '%s\n' "$reached" | grep -q "/$designer.dir/all\$"; then
        echo "building $program builds $designer"
        exit 0
    fi
else
    echo "SKIPPED: no Ninja or make build in $folder"
    exit 77
fi
echo "building $program alone does not build $designer ($designer_file)"
exit 1
