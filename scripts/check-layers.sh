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
set -euo pipefail
cd "$(dirname "$0")/../src"

layers=(platform board movegen eval book search frontend)
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done

status=0
for folder in */; do
    folder=${folder%/}
    if [[ -z ${rank[$folder]+set} ]]; then
        echo "src/$folder: a folder outside the layer order"
        status=1
        continue
    fi
    while IFS=: read -r file line text; do
        included=$(sed -E 's/^#include "([a-z_]+)\/.*/\1/' <<<"$text")
        if [[ -z ${rank[$included]+set} ]]; then
            echo "src/$file:$line: includes a folder outside the layer order: $text"
            status=1
        elif (( rank[$included] > rank[$folder] )); then
            echo "src/$file:$line: $folder includes the higher layer $included: $text"
            status=1
        fi
    done < <(grep -nE '^#include "[a-z_]+/' -r "$folder" --include='*.h' --include='*.cpp' || true)
done
if (( status == 0 )); then echo "layers: every include points down"; fi
exit "$status"
