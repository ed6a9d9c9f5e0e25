#!/usr/bin/env bash
# Makes the sample gallery (40 pictures of mixed sizes and orientations, a converted
# BMP, a video, a sub-folder) with the default templates and takes the screenshots in
# doc/ with a headless browser, as a visitor on a desktop and on a phone sees them.
# Needs ImageMagick, FFmpeg and Chromium (not part of the build's setup), and a built
# varave-cli (bash scripts/build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
cli=$PWD/build/src/varave-cli
out=$PWD/doc
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

gallery=$work/summer
mkdir -p "$gallery/harbour"
colours=(skyblue-navy orange-firebrick gold-darkgreen lightpink-purple khaki-sienna
         aquamarine-teal wheat-peru lavender-slateblue tomato-maroon palegreen-seagreen)
sizes=(900x600 600x900 800x800 1200x400 1000x667 640x960 720x540 540x720)
names=(beach dunes pier sunset lighthouse market alley garden cliffs boats lanterns orchard)
for i in $(seq 0 33); do
  convert -seed $((i + 7)) -size "${sizes[i % 8]}" "plasma:${colours[i % 10]}" -blur 0x2 \
    -quality 85 "$gallery/${names[i % 12]}_$(printf %02d "$i").jpg"
done
convert -seed 3 -size 800x600 plasma:skyblue-orange -blur 0x2 "$gallery/scan_old_map.bmp"
ffmpeg -loglevel error -f lavfi -i testsrc2=size=640x360:rate=25 -t 2 -c:v mpeg4 -q:v 4 \
  "$gallery/street_music.avi"
for i in 0 1 2 3; do
  convert -seed $((i + 50)) -size "${sizes[i]}" "plasma:${colours[i + 3]}" -blur 0x2 \
    "$gallery/harbour/quay_$i.jpg"
done
convert -seed 99 -size 700x1050 plasma:teal-gold -blur 0x2 "$gallery/harbour/mast_view.jpg"

XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data \
  "$cli" run "$gallery" --set RemoveOld=0 </dev/null >/dev/null

shot() { # page, width, height, file name
  chromium --headless --no-sandbox --disable-gpu --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --hide-scrollbars \
    --user-data-dir="$(mktemp -d -p "$work")" --window-size="$2,$3" \
    --screenshot="$out/$4" "file://$gallery/$1" 2>/dev/null
}
shot index.html 1280 900 gallery-thumbnails-1280x900.png
shot index.html 390 844 gallery-thumbnails-390x844.png
shot img_beach_00.html 1280 900 gallery-image-1280x900.png
shot img_dunes_01.html 390 844 gallery-image-390x844.png
echo "Screenshots written to $out"
