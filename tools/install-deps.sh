#!/usr/bin/env bash
# Installs the Debian packages that building, generating and running the game need, when any is missing.
# Usage: tools/install-deps.sh game|test
set -euo pipefail

game_packages=(
  cmake ninja-build ccache g++ pkg-config
  libsdl1.2-dev libsdl-mixer1.2-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  zlib1g-dev
  libcairo2-dev libfreetype-dev fonts-dejavu-core fonts-ipafont-gothic
  libvorbis-dev espeak-ng libespeak-ng-dev
)
test_packages=(libgtest-dev xvfb xdotool clang-format clang-tidy)

wanted=("${game_packages[@]}")
if [ "${1:-game}" = test ]; then
  wanted+=("${test_packages[@]}")
fi

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  as_root=(sudo)
else
  echo "Missing packages; install them with: sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
