#!/usr/bin/env bash
# Passes on the lines of a CMake build's output (standard input) that name a
# file compiled or linked, and any error or warning, so a long first build
# shows that it is moving.
awk '/Building|Linking|rror|arning/ { print; fflush() }'
