#!/bin/sh
# Renders one manual page as man renders it for a terminal and fails on any
# warning groff gives (an unknown macro, a bad escape, a line that cannot be
# set), so every installed page reads cleanly.
set -u
page=$1
warnings=$(groff -ww -man -Tutf8 -z "$page" 2>&1)
status=$?
if [ "$status" -ne 0 ] || [ -n "$warnings" ]; then
  printf '%s\n' "$warnings"
  exit 1
fi
