#!/usr/bin/env bash
# GUI benchmark: one gallery run started from the desktop program's window against
# varave-cli run, over the same large JPEGs, both measured in this one invocation.
#
#   bench/gui.sh [--large N] [--repeat R] [--xvfb] [--work DIR]
#
# The window run is driven by build/bench/varave-drive (the real main window, its boxes
# answered at once) on Qt's offscreen platform, or on a virtual X display with --xvfb.
# Each round deletes the outputs of the previous one, then runs varave-cli and the
# window in turn; the best time of each is kept. Prints both times and the ratio
# window / command line (target: at most 1.15). Not a test; CI does not run it.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/.." && pwd)
LARGE=24
REPEAT=3
XVFB=0
WORK="$here/out/gui"
W=4000
H=3000

while [ $# -gt 0 ]; do
  case "$1" in
    --large) LARGE=$2; shift 2 ;;
    --repeat) REPEAT=$2; shift 2 ;;
    --xvfb) XVFB=1; shift ;;
    --work) WORK=$2; shift 2 ;;
    -h|--help) sed -n '2,11p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done

command -v vips >/dev/null || { echo "vips is missing (Debian package 'libvips-tools')" >&2; exit 1; }
cmake --build "$repo/build" --target varave-cli varave-drive >/dev/null
CLI="$repo/build/src/varave-cli"
DRIVE="$repo/build/bench/varave-drive"

# A store and program directory of the benchmark's own: initial options everywhere.
export XDG_CONFIG_HOME="$WORK/xdg/config" XDG_DATA_HOME="$WORK/xdg/data"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
pics="$WORK/pictures"

# Photo-like pictures: smooth colour areas plus grain, so they compress like photos.
make_picture() {  # SEED OUT.jpg
  local t; t=$(mktemp -d "$WORK/gen.XXXXXX")
  vips gaussnoise "$t/c.v" $((W / 100)) $((H / 100)) --sigma 50 --seed "$1"
  vips bandjoin "$t/c.v $t/c.v $t/c.v" "$t/rgb.v"
  vips resize "$t/rgb.v" "$t/big.v" 100 --kernel cubic
  vips gaussnoise "$t/g.v" "$W" "$H" --sigma 6 --mean 0 --seed $(($1 + 1))
  vips add "$t/big.v" "$t/g.v" "$t/sum.v"
  vips cast "$t/sum.v" "$t/u8.v" uchar
  vips copy "$t/u8.v" "$t/srgb.v" --interpretation srgb
  vips jpegsave "$t/srgb.v" "$2" --Q 90
  rm -rf "$t"
}

if [ "$(find "$pics" -name 'pic*.jpg' 2>/dev/null | wc -l)" -ne "$LARGE" ]; then
  rm -rf "$pics"; mkdir -p "$pics/a" "$pics/b"
  echo "making $LARGE pictures of ${W} x ${H} ..." >&2
  for i in $(seq 1 "$LARGE"); do
    make_picture $((i * 7)) "$pics/$([ $((i % 2)) -eq 0 ] && echo a || echo b)/pic$i.jpg"
  done
fi

clean() { find "$pics" \( -name 'th_*' -o -name '*.html' \) -delete; }
now() { date +%s.%N; }
best() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b) ? a : b }'; }

run_window() {
  if [ "$XVFB" -eq 1 ]; then
    xvfb-run -a -s "-screen 0 1024x768x24" "$DRIVE" run "$pics" 2>/dev/null
  else
    QT_QPA_PLATFORM=offscreen "$DRIVE" run "$pics" 2>/dev/null
  fi
}

cli_best="" gui_best="" gui_run_best=""
for round in $(seq 1 "$REPEAT"); do
  clean
  t0=$(now); "$CLI" run "$pics" --overwrite all >/dev/null 2>&1; t1=$(now)
  cli=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }')
  clean
  t0=$(now); inner=$(run_window | tail -1); t1=$(now)
  gui=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }')
  echo "round $round: varave-cli ${cli} s, window ${gui} s (of which the run ${inner} s)"
  cli_best=$(best "$cli" "$cli_best"); gui_best=$(best "$gui" "$gui_best")
  gui_run_best=$(best "$inner" "$gui_run_best")
done
clean

platform=$([ "$XVFB" -eq 1 ] && echo "xvfb-run" || echo "offscreen")
echo
echo "pictures: $LARGE JPEGs of ${W} x ${H}; best of $REPEAT rounds; window on $platform"
echo "varave-cli run (whole process):   ${cli_best} s"
echo "window run (whole process):       ${gui_best} s"
echo "window run (Start to end of run): ${gui_run_best} s"
awk -v g="$gui_best" -v r="$gui_run_best" -v c="$cli_best" 'BEGIN {
  verdict = "target at most 1.15"
  printf "ratio window / varave-cli, whole process: %.3f (%s: %s)\n", g / c, verdict, (g / c <= 1.15) ? "met" : "not met"
  printf "ratio window / varave-cli, run only:      %.3f (%s: %s)\n", r / c, verdict, (r / c <= 1.15) ? "met" : "not met"
}'
echo "(the whole-process figure includes the window program's start: loading Qt Widgets,"
echo " building the window and its folder tree; the run-only figure is Start to the end"
echo " of the run, compared with the whole varave-cli process, its start included)"
