#!/usr/bin/env bash
# The README's install into a prefix of one's own: `cmake --install BUILD
# --prefix DIR --strip` puts stripped programs into DIR/bin and manual pages
# that name DIR/bin, with no placeholder left. The README's install
# commands all strip.
set -u
build=$1
readme=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

cmake --install "$build" --prefix "$prefix" --strip >/dev/null || fail "cmake --install failed"
programs=$(ls "$prefix/bin" 2>/dev/null)
[ -n "$programs" ] || fail "no program installed in $prefix/bin"
for program in $programs; do
  # A stripped program keeps no symbol table and no debugging sections.
  if readelf -S "$prefix/bin/$program" | grep -qE '\.symtab|\.debug_'; then
    fail "$program is not stripped"
  fi
done
for page in "$prefix"/share/man/man1/*.1 "$prefix"/share/man/man5/*.5; do
  grep -n '@[A-Z_]*@' "$page" && fail "$page keeps a placeholder"
  grep -n '/usr/bin\|/usr/local/bin' "$page" && fail "$page names a folder outside $prefix"
done
grep -q "^\.I $prefix/bin/kalvo30" "$prefix/share/man/man1/kvbatch.1" ||
  fail "kvbatch(1) does not name $prefix/bin as the programs' folder"
grep -q "&& $prefix/bin/kvbatch .*HEADS.BAT" "$prefix/share/man/man1/kvbatch.1" ||
  fail "kvbatch(1)'s cron line does not name $prefix/bin/kvbatch"
for program in kalvo30 kvconfig kvcolors klvupd3 kvinclud klvlist kvview kvbatch kvsite; do
  [ -x "$prefix/bin/$program" ] || fail "$program is not installed"
  [ -f "$prefix/share/man/man1/$program.1" ] || fail "$program(1) is not installed"
done
grep -n 'cmake --install build' "$readme" | grep -v -e '--strip' && fail "a README install without --strip"
[ "$failures" -eq 0 ] && echo "ok: stripped programs, pages naming $prefix/bin"
exit $((failures > 0))
