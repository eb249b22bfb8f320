#!/usr/bin/env bash
# Builds the game, generates the sample game and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh game
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/game/Zentrix5
