#!/usr/bin/env bash
# Runs the generator kalvo30 on a copy of the example board in a fresh
# temporary folder: one run per conference configuration file, as HEADS.BAT
# would do it. In a terminal each run draws its progress screen; piped or
# under cron it prints the final screen as text.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$repo/build"

# Build when needed (an up-to-date build does nothing here).
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  tests=ON
  [[ -f /usr/include/gtest/gtest.h ]] || tests=OFF
  cmake -S "$repo" -B "$build" -DKALVO_TESTS="$tests" >/dev/null
fi
cmake --build "$build" -j"$(nproc 2>/dev/null || echo 2)" >/dev/null
kalvo30="$build/bin/kalvo30"

work="$(mktemp -d "${TMPDIR:-/tmp}/kalvo-demo.XXXXXX")"
cp -R "$repo/examples/board/." "$work/"
mkdir -p "$work/PCB/HEADS"
# The board's files name drive C:; on this machine C: is the copy.
printf 'C:=%s\r\n' "$work" >"$work/DRIVES.CFG"

cd "$work"
for config in CONF0000.CFG CONF0012.CFG; do
  echo "== kalvo30 $config/B"
  status=0
  "$kalvo30" "$config/B" || status=$?
  # In a terminal the final screen stays a moment before anything scrolls it.
  if [[ -t 1 ]]; then sleep 3; fi
  echo "== exit status $status"
done

# The combined list of all files, from the same board.
echo "== klvlist KLVLIST.CFG"
status=0
"$build/bin/klvlist" KLVLIST.CFG || status=$?
echo "== exit status $status"

summary() {
  echo
  echo "Board copy:     $work"
  echo "DIR menus:      $work/PCB/GEN/DIR0000  $work/PCB/GEN/DIR0012"
  echo "Header files:   $(cd "$work" && ls PCB/HEADS/KLV* | sed "s|^|$work/|" | tr '\n' ' ')"
  echo "Backups:        $(cd "$work" && ls DBKP* | tr '\n' ' ')"
  echo "Configuration files rewritten with fresh stamps and counts: $work/CONF0000.CFG $work/CONF0012.CFG"
  echo "List of all files: $work/PCB/GEN/ALLFILES.TXT"
}

# viewer step: the games conference's DIR menu and the header file of its
# first directory, as a caller sees them (in colour in a terminal).
if [[ -t 1 ]]; then sleep 2; fi
"$build/bin/kvview" "$work/PCB/GEN/DIR0012" "$work/PCB/HEADS/KLV0012.001"
summary
echo "Look at any of them again with: $build/bin/kvview FILE"
