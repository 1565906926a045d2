#!/usr/bin/env bash
# Installs what the project builds, tests and runs with, from Debian's packages.
# Quick and quiet when everything is there already. Needs root (or sudo).
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang
  freeglut3-dev libglu1-mesa-dev libgl1-mesa-dev libgl1-mesa-dri libosmesa6-dev
  libgtest-dev libgmock-dev libbenchmark-dev libglm-dev
  xvfb xauth xdotool x11-utils imagemagick python3 valgrind
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
