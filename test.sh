#!/usr/bin/env bash
# Builds the test configuration, generates the sample game and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh test
cmake --preset test >/dev/null
cmake --build --preset test
ctest --preset test
