#!/usr/bin/env bash
# Passes on the lines of a CMake build's output (standard input) that name a
# file compiled or linked, and any error or warning, so a long first build
# shows that it is moving. A shell loop rather than awk: mawk reads its
# input in large blocks whatever fflush() does, so the lines would come in
# bursts; read takes one line at a time.
while IFS= read -r line || [ -n "$line" ]; do
  case $line in
  *Building* | *Linking* | *rror* | *arning*) printf '%s\n' "$line" ;;
  esac
done
