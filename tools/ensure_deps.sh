#!/usr/bin/env bash
# Installs what building and testing the suite needs, when it is missing and
# this machine can install it (Debian, as root), after saying what it
# installs and why. Otherwise says what to get.
# Usage: tools/ensure_deps.sh [fuzz]: with "fuzz", also clang and its
# libFuzzer runtime, which tools/fuzz.sh builds with.
# KALVO_SKIP_BROWSER=1 leaves the browser out (the browser test of kvview's
# web pages then reports itself as skipped); under CI (CI=true) the browser
# is always installed, so that test runs there.
set -euo pipefail

# Each package to install, with the reason shown before it is installed.
packages=()
reasons=()
need() {
  packages+=("$1")
  reasons+=("$2")
}

command -v cmake >/dev/null 2>&1 || need cmake "configures the build"
command -v g++ >/dev/null 2>&1 || need g++ "compiles the programs (C++20)"
command -v make >/dev/null 2>&1 || need make "runs the build cmake writes"
[ -f /usr/include/gtest/gtest.h ] || need libgtest-dev "the unit tests (GoogleTest)"
command -v python3 >/dev/null 2>&1 || need python3 "the browser test and the benchmarks"
command -v groff >/dev/null 2>&1 || need groff-base "renders the manual pages, which a test checks"
command -v tmux >/dev/null 2>&1 || need tmux "runs kvbatch in a real terminal for its Ctrl-C test"
if [ "${1:-}" = fuzz ]; then
  command -v clang++ >/dev/null 2>&1 || need clang "tools/fuzz.sh builds the fuzz targets with it"
  compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-*.a" >/dev/null ||
    need libclang-rt-dev "the libFuzzer runtime"
fi

can_install=no
if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null 2>&1; then can_install=yes; fi

# The browser: only the test of kvview's web page in a real browser needs
# it, so without it the suite still builds and that test is skipped. The
# headless shell is the smallest package that runs it (no desktop browser,
# no printing or sound services).
browser=yes
for name in chromium-headless-shell chromium chromium-browser; do
  if command -v "$name" >/dev/null 2>&1; then browser=no; fi
done
if [ "$browser" = yes ] && [ "${CI:-}" != true ] && [ "${KALVO_SKIP_BROWSER:-0}" != 0 ]; then
  echo "KALVO_SKIP_BROWSER=$KALVO_SKIP_BROWSER: no browser installed; the browser test is skipped"
  browser=no
fi

if [ ${#packages[@]} -eq 0 ] && [ "$browser" = no ]; then exit 0; fi

if [ "$can_install" = no ]; then
  if [ ${#packages[@]} -eq 0 ]; then
    echo "Without chromium-headless-shell (or chromium) the browser test of kvview's pages" \
      "is skipped; KALVO_SKIP_BROWSER=1 says so without this note" >&2
    exit 0
  fi
  echo "Please install: ${packages[*]} (for example: sudo apt-get install ${packages[*]})" >&2
  for i in "${!packages[@]}"; do echo "  ${packages[$i]}: ${reasons[$i]}" >&2; done
  exit 1
fi

apt-get update -qq
if [ "$browser" = yes ]; then
  # The headless shell where the package lists have it, else the browser.
  shell=$(apt-cache policy chromium-headless-shell 2>/dev/null | sed -n 's/^ *Candidate: //p')
  if [ -n "$shell" ] && [ "$shell" != "(none)" ]; then
    need chromium-headless-shell "kvview's web page checked in a real browser (skip: KALVO_SKIP_BROWSER=1)"
  else
    need chromium "kvview's web page checked in a real browser (skip: KALVO_SKIP_BROWSER=1)"
  fi
fi

# Only these packages and what they depend on: no recommended extras, and
# nothing installed already is upgraded unless a package needs it.
echo "tools/ensure_deps.sh installs with apt-get (as root, without recommended packages):"
for i in "${!packages[@]}"; do echo "  ${packages[$i]}: ${reasons[$i]}"; done
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${packages[@]}"
