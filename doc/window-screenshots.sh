#!/usr/bin/env bash
# Takes the screenshots in doc/: the six sections of the main window and a run in
# progress, on a virtual X display (xvfb-run) with "import -window root".
# Uses a settings store, program directory and picture folder of its own.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
cmake --build "$repo/build" --target varave-drive >/dev/null
work=/var/tmp/pictorell-shots
rm -rf "$work"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home/webmaster"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
gallery="$HOME/Pictures/Holiday 2024"
mkdir -p "$gallery/Beach" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
for i in 1 2 3 4 5 6; do
  convert -seed "$i" -size 2400x1600 plasma:fractal -blur 0x2 "$gallery/photo$i.jpg"
done
for i in 1 2 3; do
  convert -seed "$((i + 10))" -size 1600x2400 plasma:fractal -blur 0x2 "$gallery/Beach/beach$i.jpg"
done
xvfb-run -a -s "-screen 0 860x620x24" "$repo/build/bench/varave-drive" shots "$repo/doc" "$gallery"
ls "$repo"/doc/*.png
