#!/usr/bin/env bash
# Runs clang-tidy's bug-prone checks (.clang-tidy) over the game, the generator and the tests.
# Usage: tools/tidy.sh [file-regex]   e.g. tools/tidy.sh 'src/vehicle/'
# Reads the compile commands of the test build; builds them first when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/test
if [ ! -f "$build/compile_commands.json" ]; then
  cmake --preset test >/dev/null
fi
filter="${1:-/(src|tools|tests|bench)/}"
run-clang-tidy -quiet -p "$build" -j "$(nproc)" "$filter"
