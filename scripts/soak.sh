#!/usr/bin/env bash
# The sanitizer soak: builds the asan preset (AddressSanitizer, LeakSanitizer and UBSan) and plays
# long headless bot matches with it, one per team side by side, failing on any sanitizer report.
#
#   scripts/soak.sh [SECONDS] [TEAMS] [EXTRA GAME ARGUMENTS...]
#
# SECONDS of game time per match (default 2400), TEAMS the player's teams to play, one match each
# (default "1 0 2": blue, zombie, red), extra arguments go to the game (e.g. --seed 5). Each match
# writes a trace, so the trace writer is soaked too. Prints one line per match (game and wall
# seconds, scene loads, deaths, team victories, kills) and a total; reports go to build/asan/soak/.
# Exits 1 on any report or failed match, 2 when the build fails.
set -euo pipefail

cd "$(dirname "$0")/.."
SECONDS_OF_PLAY="${1:-2400}"
TEAMS="${2:-1 0 2}"
shift 2 || shift $# || true

echo "soak: building the asan preset"
if ! { cmake --preset asan >/dev/null && cmake --build --preset asan -j"${JOBS:-8}" --target stickfront >/dev/null; }; then
  echo "soak: the asan build failed" >&2
  exit 2
fi

OUT=build/asan/soak
rm -rf "$OUT"
mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"

# Stop at the first report of either sanitizer, with a stack, and keep it in a file of its own.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=0:log_path=$OUT/asan"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$OUT/ubsan"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"

# The matches run side by side; each is one process on (mostly) one core.
declare -A pids
for team in $TEAMS; do
  build/asan/stickfront --headless --quiet --bot --scene Survival --team "$team" --seconds "$SECONDS_OF_PLAY" \
    --data-dir "$OUT/data$team" --trace "$OUT/team$team.jsonl" --trace-every 10 "$@" >"$OUT/team$team.log" 2>&1 &
  pids[$team]=$!
done

failed=0
total_game=0
for team in $TEAMS; do
  log="$OUT/team$team.log"
  trace="$OUT/team$team.jsonl"
  status=0
  wait "${pids[$team]}" || status=$?
  summary=$(grep '^summary:' "$log" || true)
  game=$(echo "$summary" | awk '{ print $4 }')
  wall=$(echo "$summary" | awk '{ print $7 }')
  loads=$(grep -c '"type":"scene"' "$trace" || true)
  deaths=$(grep -c '"name":"OnGameOver"' "$trace" || true)
  victories=$(grep '"type":"scene"' "$trace" | grep -c '"name":"TeamVictory"' || true)
  kills=$(grep -c '"name":"OnKillEnemy"' "$trace" || true)
  echo "soak: team $team: status $status, ${game:-0} s of game time in ${wall:-?} s wall, $loads scene loads ($deaths deaths, $victories team victories), $kills kills by the player"
  if [ "$status" -ne 0 ] || [ -z "$summary" ]; then
    echo "soak: team $team: the match did not finish cleanly; the end of its output:" >&2
    tail -20 "$log" >&2
    failed=1
  fi
  total_game=$(awk -v a="$total_game" -v b="${game:-0}" 'BEGIN { print a + b }')
done

reports=$(find "$OUT" -maxdepth 1 \( -name 'asan.*' -o -name 'ubsan.*' \) -size +0 | sort)
# Reports that reach standard error instead of the log files (before the options are read).
if grep -lE 'runtime error:|ERROR: (AddressSanitizer|LeakSanitizer)' "$OUT"/team*.log >/dev/null 2>&1; then
  reports="$reports $(grep -lE 'runtime error:|ERROR: (AddressSanitizer|LeakSanitizer)' "$OUT"/team*.log)"
fi
if [ -n "${reports// /}" ]; then
  for r in $reports; do
    echo "soak: report in $r:" >&2
    head -40 "$r" >&2
  done
  failed=1
fi

echo "soak: $total_game s of game time in all, $([ "$failed" -eq 0 ] && echo "no sanitizer reports" || echo "FAILED")"
exit "$failed"
