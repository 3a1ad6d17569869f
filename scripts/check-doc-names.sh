#!/usr/bin/env bash
# Checks that the developer documents name only what exists: every word in
# code type (`...`) that looks like a path must be a file or folder of the
# tree, and every other single word must occur as a whole word in the sources,
# tests, tools, scripts or the browser build (web/). Phrases with blanks
# (commands, options) are left out.
#   scripts/check-doc-names.sh [document ...]   (docs/architecture.md by default)
set -euo pipefail
cd "$(dirname "$0")/.."
documents=("$@")
[ ${#documents[@]} -gt 0 ] || documents=(docs/architecture.md)

status=0
for document in "${documents[@]}"; do
    while IFS= read -r name; do
        if [[ $name == */* || $name =~ \.(h|cpp|sh|md|txt|6|dict|cmake)$ ]]; then
            [[ -e ${name%/} ]] || { echo "$document: no such path: $name"; status=1; }
        elif [[ $name =~ ^[A-Za-z_][A-Za-z0-9_]*(::[A-Za-z_][A-Za-z0-9_]*)*$ ]]; then
            for part in ${name//::/ }; do
                grep -rqwF --exclude-dir=node_modules --exclude-dir=dist -- "$part" src tests tools fuzz scripts web CMakeLists.txt ||
                    { echo "$document: names nothing in the tree: $name"; status=1; }
            done
        fi
    done < <(grep -oE '`[^` ]+`' "$document" | tr -d '`' | sort -u)
done
if (( status == 0 )); then echo "documents: every path and name exists"; fi
exit "$status"
