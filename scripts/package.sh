#!/usr/bin/env bash
# Builds the Debian package: configures build/ for the /usr prefix, builds, runs cpack.
#   bash scripts/package.sh      -> build/pictorell_VERSION_ARCH.deb
# Install it with: sudo apt-get install ./build/pictorell_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build build -j"$(nproc)"
(cd build && cpack -G DEB)
