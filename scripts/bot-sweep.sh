#!/usr/bin/env bash
# Plays the levels with the built-in bot over many seeds, side by side, and says how often it
# wins: each level from its own start (600 s each), and the whole campaign in one run from level
# 1 on through NEXT LEVEL (3,200 s each). A run takes about a second of wall time, so a wide
# sweep is cheap, and a change to the bot or to the simulation (which deals every fight anew)
# is judged on hundreds of fights rather than a few. The traces of lost runs are kept, with a
# snapshot every quarter second, for reading what went wrong.
#   scripts/bot-sweep.sh [-l LEVELS] [-s SEEDS] [-c CAMPAIGN_SEEDS] [-j JOBS] [-o DIR] [EXE]
# LEVELS and the seed lists are space-separated ("" skips that part); defaults: levels 1-15 x
# seeds 1-30, campaign seeds 1-12, 6 runs at a time, DIR build/release/sweep, EXE
# build/release/stickfront. Exits non-zero when a run could not be played at all.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
levels=$(seq -s ' ' 1 15)
seeds=$(seq -s ' ' 1 30)
campaign=$(seq -s ' ' 1 12)
jobs=6
out="$root/build/release/sweep"
while getopts "l:s:c:j:o:" opt; do
    case $opt in
        l) levels=$OPTARG ;;
        s) seeds=$OPTARG ;;
        c) campaign=$OPTARG ;;
        j) jobs=$OPTARG ;;
        o) out=$OPTARG ;;
        *) sed -n '2,11p' "$0" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
exe=$(realpath "${1:-$root/build/release/stickfront}")
[[ -x $exe ]] || { echo "bot-sweep: no game at $exe (cmake --preset release && cmake --build --preset release)" >&2; exit 2; }
rm -rf "$out"
mkdir -p "$out/traces" "$out/results"

# One run: KIND (level or campaign), LEVEL, SEED. Writes one result line and keeps the trace
# only when the run was lost.
play() {
    local kind=$1 level=$2 seed=$3 name data trace rc won died
    name="$kind-$level-$seed"
    data=$(mktemp -d)
    trace="$out/traces/$name.jsonl"
    local args=(--headless --quiet --scene GameLevels --level "$level" --bot --seed "$seed"
                --data-dir "$data" --trace "$trace" --trace-every 0.25)
    if [[ $kind == campaign ]]; then args+=(--exec "bot_nextLevel 1" --seconds 3200); else args+=(--seconds 600); fi
    rc=0
    "$exe" "${args[@]}" >"$data/out.txt" 2>&1 || rc=$?
    if ((rc != 0)); then
        echo "$kind $level $seed error rc=$rc: $(tail -n 1 "$data/out.txt")" >"$out/results/$name"
        rm -rf "$data"
        return
    fi
    rm -rf "$data"
    won=$(grep -o 'SetGameWin  GameModel.LevelIndex=[0-9]*' "$trace" | grep -o '[0-9]*$' | tr '\n' ' ' || true)
    died=$(grep -m 1 '"name":"OnGameOver"' "$trace" | grep -o '"t":[0-9.]*' | cut -d: -f2 || true)
    if [[ $kind == campaign ]]; then
        local count
        count=$(wc -w <<<"$won")
        if ((count == 15)); then
            echo "campaign $level $seed won" >"$out/results/$name"
            rm -f "$trace"
        else
            echo "campaign $level $seed lost level $((count + 1)) at ${died:-?} s (won: ${won:-none})" >"$out/results/$name"
        fi
    elif [[ " $won " == *" $level "* ]]; then
        echo "level $level $seed won" >"$out/results/$name"
        rm -f "$trace"
    else
        echo "level $level $seed lost at ${died:-the end of time} s" >"$out/results/$name"
    fi
}
export -f play
export exe out

{
    for level in $levels; do for seed in $seeds; do echo "level $level $seed"; done; done
    for seed in $campaign; do echo "campaign 1 $seed"; done
} | xargs -P "$jobs" -L 1 bash -c 'play "$@"' _

cat "$out"/results/* 2>/dev/null | sort -k1,1 -k2,2n -k3,3n >"$out/results.txt" || true
errors=$(grep -c ' error ' "$out/results.txt" || true)
if [[ -n $seeds && -n $levels ]]; then
    echo "each level from its start, seeds: $seeds"
    for level in $levels; do
        runs=$(grep -c "^level $level " "$out/results.txt" || true)
        wins=$(grep -c "^level $level .* won$" "$out/results.txt" || true)
        printf '  level %2d: %d/%d\n' "$level" "$wins" "$runs"
    done
    echo "  all levels: $(grep -c '^level .* won$' "$out/results.txt" || true)/$(grep -c '^level ' "$out/results.txt" || true)"
fi
if [[ -n $campaign ]]; then
    echo "whole campaign, seeds: $campaign"
    echo "  won: $(grep -c '^campaign .* won$' "$out/results.txt" || true)/$(grep -c '^campaign ' "$out/results.txt" || true)"
fi
grep -v ' won$' "$out/results.txt" | sed 's/^/  /' || true
echo "lost runs' traces: $out/traces"
((errors == 0))
