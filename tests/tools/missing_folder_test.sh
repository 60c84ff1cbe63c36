#!/usr/bin/env bash
# A program folder, or the tests of one, missing from the tree fails the
# configure with a message that names the folder; a build without it would
# otherwise leave a program or its tests out without a word. Each case
# configures a copy of the tree with one folder taken away; the whole copy
# configures, so the failure is the missing folder's.
set -u
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Configures a fresh copy of the tree without $1 (nothing for ""), tests
# built when $2 is ON; the log is in $work/log.
configure_without() {
  rm -rf "$work/tree" "$work/build"
  mkdir "$work/tree"
  for part in CMakeLists.txt LICENSE README.md cmake man src tests; do
    cp -R "$source/$part" "$work/tree/"
  done
  [ -n "$1" ] && rm -rf "${work:?}/tree/$1"
  cmake -S "$work/tree" -B "$work/build" -DKALVO_TESTS="$2" >"$work/log" 2>&1
}

configure_without "" OFF || { cat "$work/log" >&2; fail "the whole tree does not configure"; }
while read -r folder tests; do
  if configure_without "$folder" "$tests"; then
    fail "configure without $folder succeeded"
  elif ! grep -q "$folder.*missing" "$work/log"; then
    cat "$work/log" >&2
    fail "configure without $folder does not say that $folder is missing"
  fi
done <<'CASES'
src/viewer OFF
src/platform OFF
tests/upgrade ON
CASES
[ "$failures" -eq 0 ] && echo "ok: every missing folder named"
exit $((failures > 0))
