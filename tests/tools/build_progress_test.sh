#!/usr/bin/env bash
# tools/build_progress.sh passes each line on as it arrives: a compile line
# is shown while the build is still running, not in a burst when it ends.
# The build is played by a writer that waits until the filter has shown
# each line before it sends the next.
set -u
filter=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkfifo "$work/in"
bash "$filter" <"$work/in" >"$work/out" &
exec 3>"$work/in"

# Waits up to 5 s for the filter's output to hold the line.
shown() {
  for _ in $(seq 50); do
    grep -qxF "$1" "$work/out" && return 0
    sleep 0.1
  done
  echo "FAIL: not shown while the build runs: $1" >&2
  echo "output so far:" >&2
  cat "$work/out" >&2
  return 1
}

status=0
while IFS='|' read -r line keep; do
  printf '%s\n' "$line" >&3
  if [ "$keep" = yes ]; then shown "$line" || { status=1; break; }; fi
done <<'CASES'
[  1%] Building CXX object src/platform/CMakeFiles/kalvo_platform.dir/clock.cpp.o|yes
-- some other line|no
[ 50%] Linking CXX static library libkalvo_platform.a|yes
/src/x.cpp:3:5: warning: unused variable 'y'|yes
/src/x.cpp:9:1: error: expected ';'|yes
[100%] Built target kvview|no
CASES
exec 3>&-
wait
if [ "$status" -eq 0 ] && grep -q -e 'other line' -e 'Built target' "$work/out"; then
  echo "FAIL: lines that name no compiled file were passed on" >&2
  status=1
fi
[ "$status" -eq 0 ] && echo "ok: each line shown as it arrived"
exit "$status"
