#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in their own build dir
# and runs each for a while on its seed corpus.
# Usage: tools/fuzz.sh [seconds per target, default 30] [build dir]
# Inputs that reach a fault listed in fuzz/known_faults.txt are left out of
# the fuzzing (KALVO_FUZZ_SKIP_KNOWN); each such fault's reproducer is run
# on its own and must still fail, so the list is emptied once it is fixed.
# A crash, a leak or a sanitizer report fails the script; the input is kept
# in the build dir's crashes/ folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/ensure_deps.sh fuzz

seconds=${1:-30}
build=${2:-build-fuzz}
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DKALVO_FUZZ=ON -DKALVO_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$jobs" --target kalvo_fuzz_targets

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
crashes="$build/crashes"
mkdir -p "$crashes"
failed=0

# Every known fault is still there: its reproducer fails without the skip.
while read -r target reproducer reason; do
  [[ -z "$target" || "$target" == \#* ]] && continue
  if "$build/bin/fuzz_$target" "fuzz/corpus/$target/$reproducer" >"$crashes/known-$target.log" 2>&1; then
    echo "fuzz: known fault fixed, remove its line from fuzz/known_faults.txt and its skip from fuzz/${target}_fuzz.cpp: $reason"
    failed=1
  else
    echo "fuzz: known fault still present ($target, $reproducer): $reason"
  fi
done <fuzz/known_faults.txt

export KALVO_FUZZ_SKIP_KNOWN=1
for binary in "$build"/bin/fuzz_*; do
  target=${binary##*/fuzz_}
  work="$build/corpus-work/$target"
  mkdir -p "$work"
  # New inputs go to the work folder; the repository's seeds stay as they are.
  if "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
      -print_final_stats=1 -artifact_prefix="$crashes/$target-" "$work" "fuzz/corpus/$target" \
      >"$crashes/$target.log" 2>&1; then
    echo "fuzz: $target: $(grep -m1 'stat::number_of_executed_units' "$crashes/$target.log" | awk '{print $2}') runs, no finding"
  else
    echo "fuzz: $target FAILED, see $crashes/$target.log"
    tail -n 30 "$crashes/$target.log"
    failed=1
  fi
done
exit $failed
