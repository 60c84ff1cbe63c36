#!/usr/bin/env bash
# Builds the suite and runs every test. Usage: tools/run_tests.sh [build dir]
# KALVO_SANITIZE=ON builds with the address and undefined-behaviour
# sanitizers instead. Missing tools are installed first by
# tools/ensure_deps.sh (Debian, as root), which lists each package and why
# before it installs it; KALVO_SKIP_BROWSER=1 leaves out the browser, and the
# browser test of kvview's web page then reports itself as skipped (under
# CI, CI=true, it always runs).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/ensure_deps.sh

build=${1:-build}
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$build" -DKALVO_SANITIZE="${KALVO_SANITIZE:-OFF}" >/dev/null
cmake --build "$build" -j"$jobs"
ctest --test-dir "$build" --output-on-failure -j"$jobs"
