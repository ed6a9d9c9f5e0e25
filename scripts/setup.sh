#!/usr/bin/env bash
# Installs every Debian package that building, running and testing the project needs.
# Runs "apt-get update" once and "apt-get install" only when something is missing;
# works as root, or through sudo for an ordinary user.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git clang-format
  libgtest-dev libgmock-dev
  qt6-base-dev qt6-tools-dev libqscintilla2-qt6-dev
  libvips-dev libvips-tools
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  imagemagick ffmpeg xvfb xauth jpeginfo
  python3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
