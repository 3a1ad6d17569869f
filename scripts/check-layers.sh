#!/usr/bin/env bash
# Checks the layering of src/: a file may include headers of its own folder and
# of the folders below it, never of a folder above. With every include pointing
# down or sideways within a folder, no include loop can span two folders.
# Layers, lowest first:
#   platform  clock, input, output, threads, random numbers; includes nothing of the engine
#   board     the chess data model
#   movegen   move generation and ordering, SAN, mate tests
#   eval      static evaluation
#   book      opening book
#   search    search, transposition table, thread pool
#   frontend  options, commands, start-up, benchmark; the only layer that reads options or ends the process
# A layer's folder may hold groups, folders of their own inside it. The files
# at the top of the layer may include any of its groups; a group's files may
# include their own group, the lower layers, and only the parts of their own
# layer listed for the group below. A folder in neither list fails the check.
set -euo pipefail
cd "$(dirname "$0")/../src"

layers=(platform board movegen eval book search frontend)
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done

# Group -> the other parts of its layer it may include ("search" is the top of
# the search layer).
declare -A group_may_include=(
    [platform/streams]="platform"
    [search/tt]=""
    [search/time]="search"
    [search/parallel]="search"
)

status=0
while IFS= read -r folder; do
    folder=${folder#./}
    layer=${folder%%/*}
    if [[ -z ${rank[$layer]+set} ]]; then
        echo "src/$folder: a folder outside the layer order"
        status=1
    elif [[ $folder != "$layer" && -z ${group_may_include[$folder]+set} ]]; then
        echo "src/$folder: a group the layer check does not know (add it to group_may_include)"
        status=1
    fi
done < <(find . -mindepth 1 -type d | sort)
(( status == 0 )) || exit "$status"

while IFS=: read -r file line text; do
    layer=${file%%/*}
    header=$(sed -E 's/^#include "([^"]+)".*/\1/' <<<"$text")
    included=${header%%/*}
    if [[ -z ${rank[$included]+set} ]]; then
        echo "src/$file:$line: includes a folder outside the layer order: $text"
        status=1
    elif (( rank[$included] > rank[$layer] )); then
        echo "src/$file:$line: $layer includes the higher layer $included: $text"
        status=1
    elif [[ $included == "$layer" ]]; then
        # The parts of the layer: the layer's name at its top, else the group folder.
        own=$(dirname "$file")
        target=$(dirname "$header")
        if [[ $own != "$layer" && $target != "$own" && " ${group_may_include[$own]} " != *" $target "* ]]; then
            echo "src/$file:$line: the group $own includes $target of its layer: $text"
            status=1
        fi
    fi
done < <(grep -nE '^#include "[a-z_]+/' -r . --include='*.h' --include='*.cpp' | sed 's|^\./||' || true)
if (( status == 0 )); then echo "layers: every include points down"; fi
exit "$status"
