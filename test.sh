#!/usr/bin/env bash
# Builds the test configuration, generates the sample game, runs every test and checks that every source file
# is formatted as .clang-format says.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh test
cmake --preset test >/dev/null
cmake --build --preset test
ctest --preset test
tools/format.sh --check
