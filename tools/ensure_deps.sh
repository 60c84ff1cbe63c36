#!/usr/bin/env bash
# Installs what building and testing the suite needs, when it is missing and
# this machine can install it (Debian, as root). Otherwise says what to get.
# Usage: tools/ensure_deps.sh [fuzz]: with "fuzz", also clang and its
# libFuzzer runtime, which tools/fuzz.sh builds with.
set -euo pipefail

missing=()
command -v cmake >/dev/null 2>&1 || missing+=(cmake)
command -v g++ >/dev/null 2>&1 || missing+=(g++)
command -v make >/dev/null 2>&1 || missing+=(make)
[ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
command -v python3 >/dev/null 2>&1 || missing+=(python3)
# The manual pages are checked by rendering them.
command -v groff >/dev/null 2>&1 || missing+=(groff-base)
# Only the test of kvview's web page in a real browser needs it; without it
# that test is skipped, so a machine that cannot install it still builds.
optional=()
command -v chromium >/dev/null 2>&1 || command -v chromium-browser >/dev/null 2>&1 ||
  optional+=(chromium)
command -v tmux >/dev/null 2>&1 || optional+=(tmux) # kvbatch's terminal test, skipped without
if [ "${1:-}" = fuzz ]; then
  command -v clang++ >/dev/null 2>&1 || missing+=(clang)
  compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-*.a" >/dev/null ||
    missing+=(libclang-rt-dev)
fi

if [ ${#missing[@]} -eq 0 ] && [ ${#optional[@]} -eq 0 ]; then exit 0; fi

if [ ${#missing[@]} -eq 0 ] && { [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null 2>&1; }; then
  echo "Without ${optional[*]} the browser test of kvview's pages is skipped" >&2
  exit 0
fi
missing+=("${optional[@]}")

if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null 2>&1; then
  echo "Installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
else
  echo "Please install: ${missing[*]} (for example: sudo apt-get install ${missing[*]})" >&2
  exit 1
fi
