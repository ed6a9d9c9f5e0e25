#!/usr/bin/env bash
# Sets up the machine, builds the program and makes the gallery of a folder:
#   bash scripts/run.sh FOLDER [varave-cli run options...]
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 1 ]; then
  echo "usage: bash scripts/run.sh FOLDER [options of varave-cli run]" >&2
  exit 2
fi
folder=$(cd "$1" 2>/dev/null && pwd) || { echo "\"$1\" is not a directory" >&2; exit 3; }
shift
bash scripts/setup.sh
bash scripts/build.sh
exec build/src/varave-cli run "$folder" "$@"
