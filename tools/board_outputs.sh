#!/usr/bin/env bash
# Runs the suite's programs on a copy of the example board, in the order a
# sysop runs them, and keeps every file they leave and everything they
# print in one folder, so two builds can be compared byte for byte:
#
#   tools/board_outputs.sh OLD/bin /tmp/old
#   tools/board_outputs.sh build/bin /tmp/new
#   diff -r /tmp/old /tmp/new
#
# Every file gets the same fixed stamp after each step, and the time zone
# is fixed, so the DIR stamps the configuration files carry do not differ
# between runs; the time of the run that header files and lists show is
# replaced by a placeholder.
set -euo pipefail

bin="$(cd "$1" && pwd)"
out="$2"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export TZ=UTC

rm -rf "$out"
mkdir -p "$out"
board="$out/board"
cp -R "$repo/examples/board" "$board"
mkdir -p "$board/PCB/HEADS"
printf 'C:=%s\r\n' "$board" >"$board/DRIVES.CFG"
# A board before the inserter ran: no DIR file names its header file yet.
for dir_file in "$board"/PCB/*/DIR*; do
  if [[ "$(head -c 1 "$dir_file")" == "%" ]]; then
    tail -n +2 "$dir_file" >"$dir_file.tmp" && mv "$dir_file.tmp" "$dir_file"
  fi
done
find "$board" -type f -exec touch -d '2026-01-02 03:04:06' {} +

step=0
run() {
  local name="$1" input="$2"
  shift 2
  local status=0
  step=$((step + 1))
  touch "$out/.before"
  sleep 0.01
  (cd "$board" && printf '%b' "$input" | "$bin/$name" "$@") >"$out/$step.$name.out" 2>&1 || status=$?
  echo "$name $* -> $status" >>"$out/statuses"
  # Later steps read what this one wrote; they see it with the fixed stamp.
  find "$board" -type f -newer "$out/.before" -exec touch -d '2026-01-02 03:04:06' {} +
}

run kvinclud ' 9999\r'
run kalvo30 '' CONF0000.CFG/B
run kalvo30 '' CONF0012.CFG
run kalvo30 '' CONF0012.CFG/F/M/T
run klvlist '' KLVLIST.CFG
run kvview '' PCB/GEN/DIR0012 PCB/HEADS/KLV0012.001
rm "$out/.before"
# Files keep their contents; the board path and the time of the run inside
# them are made neutral.
grep -rl --binary-files=text -e "$board" -e 'Updated: ' "$out" | while read -r file; do
  LC_ALL=C sed -i -e "s|$board|BOARD|g" \
    -e 's|Updated: [0-9][0-9]/[0-9][0-9]/[0-9][0-9]  [0-9][0-9]:[0-9][0-9] [ap]m|Updated: MM/DD/YY  HH:MM xm|g' "$file"
done
