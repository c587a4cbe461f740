#!/usr/bin/env bash
# Prints the game's resident memory over game time: plays a headless bot match and, at every
# progress line (each 10 simulated seconds), reads the process's RSS from /proc.
#
#   scripts/memory.sh [SECONDS] [EXTRA GAME ARGUMENTS...]
#
# SECONDS of game time (default 10000); extra arguments go to the game (e.g. --seed 3, --team 0).
# Uses build/release/stickfront (or $STICKFRONT_EXE). Prints one "t_s rss_mb" line per sample,
# then the first, last, lowest and highest RSS after the warm-up (the first 10% of the run, at
# least 100 s) and the growth from the warm-up to the end. Exits 1 when the growth exceeds
# $MAX_GROWTH_MB (default: no limit).
set -euo pipefail

cd "$(dirname "$0")/.."
SECONDS_OF_PLAY="${1:-10000}"
shift || true
EXE="${STICKFRONT_EXE:-build/release/stickfront}"
if [ ! -x "$EXE" ]; then
  echo "memory: $EXE is missing; build it first (cmake --preset release && cmake --build --preset release)" >&2
  exit 2
fi

DATA="$(mktemp -d)"
FIFO="$DATA/out"
mkfifo "$FIFO"
trap 'rm -rf "$DATA"' EXIT

"$EXE" --headless --quiet --bot --scene Survival --seconds "$SECONDS_OF_PLAY" --data-dir "$DATA/data" "$@" >"$FIFO" &
PID=$!

WARMUP=$(awk -v s="$SECONDS_OF_PLAY" 'BEGIN { w = s / 10; if (w < 100) w = 100; print w }')
echo "t_s rss_mb"
SAMPLES="$DATA/samples"
: >"$SAMPLES"
while IFS= read -r line; do
  case "$line" in
    progress:*)
      t=$(echo "$line" | awk '{ print $2 }')
      # The last line comes as the run ends, when the process may already be giving memory back.
      awk -v t="$t" -v s="$SECONDS_OF_PLAY" 'BEGIN { exit !(t + 0 < s + 0) }' || continue
      rss=$(awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$PID/status" 2>/dev/null || echo "")
      [ -n "$rss" ] || continue
      echo "$t $rss"
      echo "$t $rss" >>"$SAMPLES"
      ;;
    summary:*) echo "$line" ;;
  esac
done <"$FIFO"
wait "$PID"

awk -v w="$WARMUP" -v max="${MAX_GROWTH_MB:-}" '
  $1 >= w { if (!n++) { first = $2; lo = $2; hi = $2 } last = $2; if ($2 < lo) lo = $2; if ($2 > hi) hi = $2 }
  END {
    if (!n) { print "memory: no samples after the warm-up"; exit 1 }
    printf "memory: after %d s of warm-up: first %.1f MB, last %.1f MB, lowest %.1f MB, highest %.1f MB, growth %+.1f MB\n", w, first, last, lo, hi, last - first
    if (max != "" && last - first > max) { printf "memory: growth above %s MB\n", max; exit 1 }
  }' "$SAMPLES"
