#!/usr/bin/env bash
# tools/ensure_deps.sh on a stand-in Debian machine: stand-ins for id,
# apt-get and apt-cache record what would be installed, and PATH holds only
# the tools each case gives. Checks that the script says what it installs
# and why before installing, installs only the browser's headless shell
# without recommended packages, and leaves the browser out when told to
# (but not under CI).
set -u
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL [$case_name]: $*" >&2
  sed 's/^/    /' "$work/log" >&2
  failures=$((failures + 1))
}

# One case: its name, the environment, the tools present, and what the
# apt-get install line must name (or "none" when nothing is installed).
while IFS='|' read -r case_name env_vars tools expect; do
  bin="$work/bin-$case_name"
  mkdir -p "$bin"
  for tool in sed cat $tools; do
    real=$(command -v "$tool" 2>/dev/null) && ln -sf "$real" "$bin/$tool"
  done
  for tool in $tools; do
    [ -e "$bin/$tool" ] || printf '#!/bin/sh\n' >"$bin/$tool"
    chmod +x "$bin/$tool"
  done
  printf '#!/bin/sh\necho 0\n' >"$bin/id"
  printf '#!/bin/sh\necho "apt-get $*" >>"%s"\n' "$work/log" >"$bin/apt-get"
  printf '#!/bin/sh\necho "%s:"\necho "  Installed: (none)"\necho "  Candidate: 1.0"\n' \
    chromium-headless-shell >"$bin/apt-cache"
  chmod +x "$bin/id" "$bin/apt-get" "$bin/apt-cache"
  : >"$work/log"
  env -i PATH="$bin" $env_vars "$(command -v bash)" "$script" >>"$work/log" 2>&1
  status=$?
  install=$(grep '^apt-get install' "$work/log")
  if [ "$status" -ne 0 ]; then
    fail "exit status $status"
  elif [ "$expect" = none ]; then
    [ -z "$install" ] || fail "installed: $install"
  else
    for package in $expect; do
      grep -q "^  $package: ." "$work/log" || fail "$package installed without a reason shown"
      case " $install " in *" $package "*) ;; *) fail "$package not installed: $install" ;; esac
    done
    case $install in *--no-install-recommends*) ;; *) fail "recommended packages pulled in" ;; esac
    case $install in *" chromium "*) fail "the full browser instead of the headless shell" ;; esac
    # The reasons come before the install.
    reasons_at=$(grep -n '^  [a-z]' "$work/log" | head -n1 | cut -d: -f1)
    install_at=$(grep -n '^apt-get install' "$work/log" | cut -d: -f1)
    [ "${reasons_at:-99}" -lt "$install_at" ] || fail "said what it installs only after installing"
  fi
done <<'CASES'
everything_there|CI=|cmake g++ make python3 groff tmux chromium-headless-shell|none
browser_missing|CI=|cmake g++ make python3 groff tmux|chromium-headless-shell
browser_skipped|KALVO_SKIP_BROWSER=1|cmake g++ make python3 groff tmux|none
skip_ignored_under_ci|KALVO_SKIP_BROWSER=1 CI=true|cmake g++ make python3 groff tmux|chromium-headless-shell
build_tools_missing|KALVO_SKIP_BROWSER=1|python3 groff tmux|cmake g++ make
tmux_missing|KALVO_SKIP_BROWSER=1|cmake g++ make python3 groff|tmux
CASES
[ "$failures" -eq 0 ] && echo "ok: every case"
exit $((failures > 0))
