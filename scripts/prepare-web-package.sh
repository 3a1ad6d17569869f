#!/usr/bin/env bash
# Run by npm before it packs web/ (its "prepack" script): the package needs
# the built engine in web/dist/, and carries the project's licence, which npm
# takes only from the package's own folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
for file in kestrow-mt.wasm kestrow-st.wasm node.mjs node.cjs index.d.ts package.json; do
  [[ -f $root/web/dist/$file ]] || { echo "web/dist/$file is missing: run scripts/build-web.sh first" >&2; exit 1; }
done
cp "$root/LICENSE" "$root/web/LICENSE"
