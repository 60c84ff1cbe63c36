#!/usr/bin/env bash
# Shows every program of the suite on a copy of the example board in a fresh
# temporary folder, in the order a sysop uses them: kvinclud puts the header
# filespec lines into the DIR files and kvconfig writes HEADS.BAT (both
# headless, their answers piped in), kvbatch runs HEADS.BAT (kalvo30 for
# each conference), klvlist builds the list of all files, and kvview shows
# a menu and a header file as a caller sees them. The board in the
# repository is never touched.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$repo/build"
bin="$build/bin"
jobs="$(nproc 2>/dev/null || echo 2)"

# Build when needed; an up-to-date build only checks. The first build takes
# a minute or two, so its progress is shown.
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  echo "== Configuring the build in $build"
  tests=ON
  [[ -f /usr/include/gtest/gtest.h ]] || tests=OFF
  cmake -S "$repo" -B "$build" -DKALVO_TESTS="$tests" >/dev/null
fi
echo "== Building the programs (the first time takes a minute or two; each file is listed)"
# Only the programs the demo runs (the tests are built by tools/run_tests.sh);
# only the files compiled and linked are listed, and any error.
cmake --build "$build" -j"$jobs" --target kalvo30 kvconfig kvinclud klvlist kvview kvbatch kvsite 2>&1 |
  bash "$repo/tools/build_progress.sh"

work="$(mktemp -d "${TMPDIR:-/tmp}/kalvo-demo.XXXXXX")"
cp -R "$repo/examples/board/." "$work/"
mkdir -p "$work/PCB/HEADS"
# The board's files name drive C:; on this machine C: is the copy.
printf 'C:=%s\r\n' "$work" >"$work/DRIVES.CFG"
echo
echo "== The copy of the board lies in $work"
echo "== The programs are in $bin"

# In a terminal a screen stays a moment before the next step scrolls it.
pause() { if [[ -t 1 ]]; then sleep "$1"; fi; }

# Runs one step (a title, then the command) and tells its exit status; the
# demo goes on after a failure.
step() {
  echo
  echo "== $1"
  shift
  local status=0
  "$@" || status=$?
  echo "== exit status $status"
}

cd "$work"
# kvinclud: the space bar goes past the first screen, 9999 chooses every
# conference. Piped, it reports each directory on standard output.
step "printf ' 9999\\r' | kvinclud | cat" bash -c "printf ' 9999\r' | '$bin/kvinclud' | cat"
pause 2

# kvconfig: every conference, the BBS name, CNAMES where it always is, the
# header folder; Y to the review, N to replacing the two configuration
# files the board already has, then Y to HEADS.BAT with option /B for all.
# Its screen ends cleared, so what it wrote is shown instead.
step "printf '9999\\rKalvo Example BBS\\r...' | kvconfig" bash -c "printf '9999\rKalvo Example BBS\r\rC:\\\\PCB\\\\HEADS\rY\rNNY\r\rB\r\r' |
  '$bin/kvconfig' >/dev/null"
echo "HEADS.BAT, as kvconfig wrote it:"
tr -d '\r' <HEADS.BAT | sed 's/^/    /'
pause 2

# kvbatch runs the batch file on Linux: kalvo30 once per conference, with
# the programs installed beside kvbatch. In a terminal each run draws its
# progress screen.
step "kvbatch HEADS.BAT" "$bin/kvbatch" HEADS.BAT
pause 2

# The combined list of all files, from the same board.
step "klvlist KLVLIST.CFG" "$bin/klvlist" KLVLIST.CFG
pause 2

# The games conference's DIR menu and the header file of its first
# directory, as a caller sees them (in colour in a terminal).
step "kvview PCB/GEN/DIR0012 PCB/HEADS/KLV0012.001" \
  "$bin/kvview" PCB/GEN/DIR0012 PCB/HEADS/KLV0012.001

pause 2

# The file areas as a static web site, with files.json for other tools.
step "kvsite --out=$work/site" "$bin/kvsite" "--out=$work/site"

echo
echo "Board copy:     $work"
echo "DIR menus:      $work/PCB/GEN/DIR0000  $work/PCB/GEN/DIR0012"
echo "Header files:   $(printf "$work/%s " PCB/HEADS/KLV*)"
echo "DIR backups:    kvinclud's beside each DIR file: $(printf "$work/%s " PCB/*/DBKP*)"
echo "                kalvo30 /B's in the board folder: $(printf "$work/%s " DBKP*)"
echo "Configuration files rewritten with fresh stamps and counts: $work/CONF0000.CFG $work/CONF0012.CFG"
echo "Batch file:     $work/HEADS.BAT"
echo "List of all files: $work/PCB/GEN/ALLFILES.TXT"
echo "Web site:       $work/site/index.html (open it in a browser), $work/site/files.json"
echo "Look at any of them again with: $bin/kvview FILE"
