#!/usr/bin/env bash
# Decode-ahead benchmark: varave-cli run with its default decoding threads (one per
# core) against `--jobs 1` (the run thread alone) and against vipsthumbnail, over the
# same files, all measured in this one invocation.
#
#   bench/parallel.sh [--large N] [--more N] [--huge N] [--tiny N] [--bmp N]
#                     [--repeat R] [--work DIR] [--cli PATH] [--fresh]
#
# Prints wall, user and system seconds and peak memory of every run, the cores used
# ((user + sys) / wall), then the ratios against the peers and whether each target is
# met. Timings are only comparable within one invocation; see bench/README.md.
# shellcheck disable=SC2016  # the single-quoted scripts below are meant for bash -c
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/.." && pwd)

LARGE=24     # 4000 x 3000 JPEGs, first set
MORE=60      # 4000 x 3000 JPEGs, second set
HUGE=8       # 6000 x 4000 (24 MP) JPEGs, memory check
TINY=10000   # 200 x 150 JPEGs, 40 a folder; 0 skips
BMP=12       # 2000 x 1500 BMPs, converted to JPG by the run (for reference); 0 skips
REPEAT=1
WORK="$here/out"
CLI="${VARAVE_CLI:-$repo/build/src/varave-cli}"
FRESH=0
BOX=160
QUALITY=75

usage() { sed -n '2,11p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; }
int_arg() {
    [[ "${2:-}" =~ ^[0-9]+$ ]] || { echo "parallel.sh: $1 needs a whole number" >&2; exit 2; }
}
while [[ $# -gt 0 ]]; do
    case "$1" in
        --large) int_arg "$1" "${2:-}"; LARGE=$2; shift 2 ;;
        --more) int_arg "$1" "${2:-}"; MORE=$2; shift 2 ;;
        --huge) int_arg "$1" "${2:-}"; HUGE=$2; shift 2 ;;
        --tiny) int_arg "$1" "${2:-}"; TINY=$2; shift 2 ;;
        --bmp) int_arg "$1" "${2:-}"; BMP=$2; shift 2 ;;
        --repeat) int_arg "$1" "${2:-}"; REPEAT=$2; shift 2 ;;
        --work) WORK=${2:?--work needs a folder}; shift 2 ;;
        --cli) CLI=${2:?--cli needs a path}; shift 2 ;;
        --fresh) FRESH=1; shift ;;
        -h|--help) usage; exit 0 ;;
        *) echo "parallel.sh: unknown argument '$1' (try --help)" >&2; exit 2 ;;
    esac
done
[[ $REPEAT -ge 1 ]] || REPEAT=1

die() { echo "parallel.sh: $*" >&2; exit 1; }
TIME=/usr/bin/time
[[ -x $TIME ]] || die "/usr/bin/time is missing (Debian package 'time')"
command -v vips >/dev/null || die "vips is missing (Debian package 'libvips-tools')"
command -v vipsthumbnail >/dev/null || die "vipsthumbnail is missing (Debian package 'libvips-tools')"
[[ -x $CLI ]] || die "varave-cli not found at $CLI (build it: cmake --build build --target varave-cli)"

mkdir -p "$WORK"
WORK=$(cd "$WORK" && pwd)
FIX="$WORK/fixtures"
LOGS="$WORK/logs-parallel"
rm -rf "$LOGS" "$WORK/xdg-parallel"
mkdir -p "$FIX" "$LOGS"
export XDG_CONFIG_HOME="$WORK/xdg-parallel/config"
export XDG_DATA_HOME="$WORK/xdg-parallel/data"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"

# shellcheck source=bench/fixtures.sh
source "$here/fixtures.sh"


# ---------------------------------------------------------------- timed runs
declare -A WALL USER SYS PEAK FILES FAILED
ORDER=()

# Outputs of a run; in the BMP tree every JPG is one (a converted copy).
clean_outputs() {
    find "$1" \( -name 'th_*' -o -name '*.html' \) -type f -delete
    if [[ $1 == "$C" ]]; then find "$1" -name '*.jpg' -type f -delete; fi
}
warm_cache() { find "$1" -type f \( -name '*.jpg' -o -name '*.bmp' \) -print0 | xargs -0 -r cat >/dev/null; }

# N BMPs made from the photo-like pictures of a JPEG tree
make_bmp_tree() {  # DIR N
    local dir=$1 n=$2 f i=0
    make_photo_tree "$dir" "$n" 2000 1500 20
    while IFS= read -r -d '' f; do
        vips copy "$f" "${f%.jpg}.bmp"
        rm "$f"
    done < <(find "$dir" -name '*.jpg' -print0)
}

# timed KEY DIR EXPECTED CMD... : one measured run, its thumbnails counted
timed() {
    local key=$1 dir=$2 expected=$3; shift 3
    local tf="$LOGS/$key.time" log="$LOGS/$key.log" e u s m made
    clean_outputs "$dir"
    warm_cache "$dir"
    sync
    if ! "$TIME" -o "$tf" -f "%e %U %S %M" "$@" >"$log" 2>&1 </dev/null; then
        echo "  $key: command failed, see $log" >&2
        FAILED[$key]=1
    fi
    read -r e u s m < <(grep -E '^[0-9.]+ [0-9.]+ [0-9.]+ [0-9]+$' "$tf" | tail -n 1) || true
    made=$(find "$dir" -type f -name 'th_*.jpg' | wc -l)
    if [[ $made -ne $expected ]]; then
        echo "  $key: made $made thumbnails, expected $expected (see $log)" >&2
        FAILED[$key]=1
    fi
    printf '  %-12s %7.2f s wall %7.2f s user %6.2f s sys %7.1f MiB\n' "$key" "$e" "$u" "$s" \
        "$(awk -v k="$m" 'BEGIN{print k/1024}')" >&2
    # Best wall time of the rounds, with the user and system time of that same round.
    if [[ -z "${WALL[$key]:-}" ]]; then
        ORDER+=("$key"); FILES[$key]=$expected; PEAK[$key]=$m
        WALL[$key]=$e; USER[$key]=$u; SYS[$key]=$s
    else
        PEAK[$key]=$(( m > PEAK[$key] ? m : PEAK[$key] ))
        if awk -v a="$e" -v b="${WALL[$key]}" 'BEGIN{exit !(a<b)}'; then
            WALL[$key]=$e; USER[$key]=$u; SYS[$key]=$s
        fi
    fi
}

run_ours() {  # KEY DIR N [--jobs J]
    local key=$1 dir=$2 n=$3; shift 3
    timed "$key" "$dir" "$n" "$CLI" run "$dir" --overwrite all --set RemoveOld=0 \
        --set Width=$BOX --set Height=$BOX --quality $QUALITY "$@"
}
run_vipsthumbnail() {  # one process (xargs splits only very long lists), default options
    timed "$1" "$2" "$3" bash -c \
        'find "$1" -type f -name "*.jpg" ! -name "th_*" -print0 |
         xargs -0 -r vipsthumbnail --size "$2x$2" -o "th_%s.jpg[Q=$3,strip]"' \
        _ "$2" "$BOX" "$QUALITY"
}

# ---------------------------------------------------------------- the run
started=$(date '+%Y-%m-%d %H:%M:%S %z')
load_start=$(cut -d' ' -f1-3 /proc/loadavg)

echo "== fixtures" >&2
A="$FIX/large-$LARGE-4000x3000"; B="$FIX/large-$MORE-4000x3000"
H="$FIX/huge-$HUGE-6000x4000"; T="$FIX/tiny-$TINY-per40"; C="$FIX/bmp-$BMP-2000x1500"
[[ $LARGE -gt 0 ]] && fixture "${A##*/}" make_photo_tree "$LARGE" 4000 3000 20
[[ $MORE -gt 0 ]] && fixture "${B##*/}" make_photo_tree "$MORE" 4000 3000 20
[[ $HUGE -gt 0 ]] && fixture "${H##*/}" make_photo_tree "$HUGE" 6000 4000 20
[[ $TINY -gt 0 ]] && fixture "${T##*/}" make_tiny_tree "$TINY" 40
[[ $BMP -gt 0 ]] && fixture "${C##*/}" make_bmp_tree "$BMP"

for ((round = 1; round <= REPEAT; round++)); do
    echo "== round $round of $REPEAT" >&2
    if [[ $LARGE -gt 0 ]]; then
        run_ours          A.ours  "$A" "$LARGE"
        run_ours          A.jobs1 "$A" "$LARGE" --jobs 1
        run_vipsthumbnail A.vips  "$A" "$LARGE"
    fi
    if [[ $MORE -gt 0 ]]; then
        run_ours          B.ours  "$B" "$MORE"
        run_vipsthumbnail B.vips  "$B" "$MORE"
    fi
    if [[ $HUGE -gt 0 ]]; then
        run_ours          H.ours  "$H" "$HUGE"
    fi
    if [[ $TINY -gt 0 ]]; then
        run_ours          T.ours  "$T" "$TINY"
        run_ours          T.jobs1 "$T" "$TINY" --jobs 1
    fi
    if [[ $BMP -gt 0 ]]; then
        run_ours          C.ours  "$C" "$BMP"
        run_ours          C.jobs1 "$C" "$BMP" --jobs 1
    fi
done
for d in "$A" "$B" "$H" "$T" "$C"; do
    if [[ -d $d ]]; then clean_outputs "$d"; fi
done
load_end=$(cut -d' ' -f1-3 /proc/loadavg)

# ---------------------------------------------------------------- report
row() { printf '%-52s %8s  %-8s %s\n' "$@"; }
have() { [[ -n "${WALL[$1]:-}" && -z "${FAILED[$1]:-}" ]]; }
label() {
    case "$1" in
        A.*) set_name="$LARGE x 4000x3000" ;;
        B.*) set_name="$MORE x 4000x3000" ;;
        H.*) set_name="$HUGE x 6000x4000 (24 MP)" ;;
        T.*) set_name="tiny $TINY x 200x150" ;;
        C.*) set_name="$BMP BMP x 2000x1500" ;;
    esac
    case "$1" in
        *.ours) tool="varave-cli run (default jobs)" ;;
        *.jobs1) tool="varave-cli run --jobs 1" ;;
        *.vips) tool="vipsthumbnail" ;;
    esac
}
target() {  # NAME KEY_A KEY_B OP LIMIT: time(A) / time(B) against a limit
    if have "$2" && have "$3"; then
        local r; r=$(ratio "${WALL[$2]}" "${WALL[$3]}")
        row "$1" "$(show "$r")" "$4 $5" "$(verdict "$r" "$4" "$5")"
    fi
}

{
    echo
    echo "Decode-ahead benchmark, $started, $(nproc) CPUs, load average $load_start at start, $load_end at end"
    echo "varave-cli: $CLI ($("$CLI" --version 2>/dev/null | head -n 1)); default jobs = $(nproc)"
    echo "peer: $(vips --version); box ${BOX}x$BOX, quality $QUALITY; best of $REPEAT round(s); warm page cache"
    echo
    printf '%-24s %-30s %6s %8s %8s %7s %6s %8s\n' set tool files wall user sys cores "peak MiB"
    printf '%-24s %-30s %6s %8s %8s %7s %6s %8s\n' --- ---- ----- ---- ---- --- ----- --------
    for k in "${ORDER[@]}"; do
        label "$k"
        flag=""
        if [[ -n "${FAILED[$k]:-}" ]]; then flag="  (FAILED, see logs)"; fi
        cores=$(awk -v w="${WALL[$k]}" -v u="${USER[$k]}" -v s="${SYS[$k]}" \
            'BEGIN{ if (w > 0) printf "%.2f", (u + s) / w; else print "n/a" }')
        printf '%-24s %-30s %6s %8.2f %8.2f %7.2f %6s %8s%s\n' "$set_name" "$tool" \
            "${FILES[$k]}" "${WALL[$k]}" "${USER[$k]}" "${SYS[$k]}" "$cores" "$(mib "${PEAK[$k]}")" "$flag"
    done
    echo
    row ratio value target verdict
    row ----- ----- ------ -------
    target "ours / vipsthumbnail ($LARGE large)" A.ours A.vips "<=" 0.6
    target "ours / vipsthumbnail ($MORE large)" B.ours B.vips "<=" 0.65
    target "speed-up: --jobs 1 / default ($LARGE large)" A.jobs1 A.ours ">=" 1.7
    target "ours / --jobs 1 (tiny $TINY)" T.ours T.jobs1 "<=" 1.05
    if have H.ours; then
        row "peak memory of ours, 24 MP set (MiB)" "$(mib "${PEAK[H.ours]}")" "< 250" \
            "$(verdict "$(awk -v k="${PEAK[H.ours]}" 'BEGIN{print k/1024}')" "<" 250)"
    fi
    if have A.jobs1 && have A.vips; then
        row "  for reference: --jobs 1 / vipsthumbnail ($LARGE large)" \
            "$(show "$(ratio "${WALL[A.jobs1]}" "${WALL[A.vips]}")")" - -
    fi
    if have C.ours && have C.jobs1; then
        row "  for reference: ours / --jobs 1 ($BMP BMPs converted)" \
            "$(show "$(ratio "${WALL[C.ours]}" "${WALL[C.jobs1]}")")" - -
    fi
    echo
    echo "logs: $LOGS"
} | tee "$WORK/results-parallel-$(date '+%Y%m%d-%H%M%S').txt"
