#!/usr/bin/env bash
# Bakes the navmesh of every scene in assets/scenes/index.json that has walkable ground, by
# letting the game load it headless with an empty data dir and keeping the meshes it caches
# there. A level scene is loaded as the game plays it, onto "GameLevels", so its mesh is the
# one the level mode asks for. Files are named by the hash of their inputs; the whole set is
# replaced, so none outlives the geometry it was built from.
#   scripts/bake-navmesh.sh path/to/stickfront OUTDIR
set -euo pipefail
exe=$1
out=$2
index="$(cd "$(dirname "$0")/.." && pwd)/assets/scenes/index.json"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The names in the index's "scenes" list, one a line.
scenes=$(sed -n '/"scenes"[[:space:]]*:/,/\]/p' "$index" | grep -o '"[^"]*"' | tr -d '"' | grep -v '^scenes$')

bake() {
    local scene=$1 args
    if [[ $scene =~ ^Level([0-9]+)$ ]]; then
        args=(--level "${BASH_REMATCH[1]}" --frames 120)
    else
        args=(--scene "$scene" --frames 1)
    fi
    if ! "$exe" --headless --quiet --seed 1 --data-dir "$work/$scene" "${args[@]}" >"$work/$scene.log" 2>&1; then
        echo "bake-navmesh: $scene did not run; its navmesh is built when it loads (see below)" >&2
        tail -n 5 "$work/$scene.log" >&2
    fi
}
# The game reads the meshes baked before; gone, they cannot stand in for a build.
rm -rf "$out"
export -f bake
export exe work
printf '%s\n' $scenes | xargs -P 4 -I{} bash -c 'bake "$@"' _ {}

mkdir -p "$out"
find "$work" -name '*.navmesh' -exec cp {} "$out/" \;
echo "bake-navmesh: $(ls "$out" | wc -l) navmeshes in $out"
