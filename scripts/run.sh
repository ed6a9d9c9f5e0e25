#!/usr/bin/env bash
# Sets up the machine, builds the programs and starts one of them:
#   bash scripts/run.sh                      starts the desktop program varave
#   bash scripts/run.sh FOLDER [options...]  makes the gallery of FOLDER with varave-cli run
set -euo pipefail
cd "$(dirname "$0")/.."
folder=""
if [ $# -ge 1 ]; then
  folder=$(cd "$1" 2>/dev/null && pwd) || { echo "\"$1\" is not a directory" >&2; exit 3; }
  shift
fi
bash scripts/setup.sh
bash scripts/build.sh
if [ -z "$folder" ]; then
  if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
    echo "No display to show the window on. To make a gallery from the terminal:" >&2
    echo "  bash scripts/run.sh FOLDER" >&2
    exit 2
  fi
  exec build/src/ui/varave
fi
exec build/src/varave-cli run "$folder" "$@"
