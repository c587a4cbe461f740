#!/usr/bin/env bash
# Fuzzes every parser of files a user can change: builds the fuzz preset (clang, libFuzzer,
# ASan and UBSan) and runs each target of fuzz/ for SECONDS (default 60), all at once, on a
# corpus seeded from assets/ (fuzz/seeds.txt). Fails on any crash, hang or sanitizer report;
# the input that caused it is left in build/fuzz/crash-<Target>-*.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#   FUZZ_RUNS=1000000 scripts/fuzz.sh 7200     stop each target after that many executions
#   FUZZ_MAX_LEN (default 4096): the longest input tried; whole scenes past it are slow to build
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
seconds="${1:-60}"
shift || true
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${FUZZ_BUILD_JOBS:-8}"

declare -A seeds
while read -r target paths; do
  [[ -z "$target" || "$target" == \#* ]] && continue
  seeds[$target]="$paths"
done < fuzz/seeds.txt
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${!seeds[@]}")

out=build/fuzz
runs=()
[ -n "${FUZZ_RUNS:-}" ] && runs=(-runs="$FUZZ_RUNS")
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$out/corpus/$t"
  # libFuzzer reads folders only: single seed files are gathered into one.
  dirs=()
  rm -rf "$out/seeds/$t"
  mkdir -p "$out/seeds/$t"
  for p in ${seeds[$t]}; do
    if [ -d "$p" ]; then dirs+=("$p"); else cp "$p" "$out/seeds/$t/"; fi
  done
  dirs+=("$out/seeds/$t")
  [ -d "fuzz/regressions/$t" ] && dirs+=("fuzz/regressions/$t")
  "$out/fuzz_$t" -max_total_time="$seconds" "${runs[@]}" -print_final_stats=1 -timeout=30 -rss_limit_mb=3072 \
    -max_len="${FUZZ_MAX_LEN:-4096}" -artifact_prefix="$out/crash-$t-" "$out/corpus/$t" "${dirs[@]}" >"$out/$t.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    n=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/$t.log" | grep -o '[0-9]*$' || echo "?")
    echo "fuzz: $t: $n executions, no crash"
  else
    failed=1
    echo "fuzz: $t FAILED (the input is in $out/crash-$t-*):"
    grep -E 'ERROR|SUMMARY|runtime error|deadly|Test unit written' "$out/$t.log" | head -20
  fi
done
exit $failed
