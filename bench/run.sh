#!/usr/bin/env bash
# Thumbnail benchmark: varave-cli against vipsthumbnail and ImageMagick, same files,
# same box (160 x 160), same JPG quality (75), all measured in this one invocation.
#
#   bench/run.sh [--large N] [--huge N] [--tiny N] [--repeat R] [--work DIR]
#                [--cli PATH] [--fresh] [--no-tiny-peers]
#
# Prints wall time (s) and peak resident memory (MiB) of every run, then the ratios
# against the peers and whether each target is met. Timings are only comparable within
# one invocation; see bench/README.md.
# shellcheck disable=SC2016  # the single-quoted scripts below are meant for bash -c
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/.." && pwd)

LARGE=60          # large JPEGs, LARGE_W x LARGE_H
LARGE_W=4000
LARGE_H=3000
HUGE=4            # 24-megapixel JPEGs for the memory check, HUGE_W x HUGE_H
HUGE_W=6000
HUGE_H=4000
TINY=10000        # small tree of TINY files; the second tree has 2 x TINY
PER_DIR=40        # files per folder in the tiny trees (10,000 -> 250 folders)
LARGE_PER_DIR=20  # files per folder in the large and huge trees
REPEAT=1          # rounds; the best (lowest) time and the highest peak are kept
WORK="$here/out"
CLI="${VARAVE_CLI:-$repo/build/src/varave-cli}"
FRESH=0
TINY_PEERS=1
BOX=160
QUALITY=75

usage() {
    sed -n '2,10p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
    cat <<EOF
Options (defaults in brackets):
  --large N        number of ${LARGE_W} x ${LARGE_H} JPEGs [${LARGE}]
  --huge N         number of ${HUGE_W} x ${HUGE_H} (24 MP) JPEGs for the memory check [${HUGE}]
  --tiny N         files in the small tiny tree; the big one has 2N [${TINY}], 0 skips
  --repeat R       rounds of every timed run, best time kept [${REPEAT}]
  --work DIR       work folder for fixtures, settings and logs [bench/out]
  --cli PATH       varave-cli to measure [\$VARAVE_CLI or build/src/varave-cli]
  --fresh          regenerate the fixtures even if the work folder has them
  --no-tiny-peers  on the tiny tree, time varave-cli only (skip the peers)
EOF
}

int_arg() {
    [[ "${2:-}" =~ ^[0-9]+$ ]] || { echo "run.sh: $1 needs a whole number" >&2; exit 2; }
}

while [[ $# -gt 0 ]]; do
    case "$1" in
        --large) int_arg "$1" "${2:-}"; LARGE=$2; shift 2 ;;
        --huge) int_arg "$1" "${2:-}"; HUGE=$2; shift 2 ;;
        --tiny) int_arg "$1" "${2:-}"; TINY=$2; shift 2 ;;
        --repeat) int_arg "$1" "${2:-}"; REPEAT=$2; shift 2 ;;
        --work) WORK=${2:?--work needs a folder}; shift 2 ;;
        --cli) CLI=${2:?--cli needs a path}; shift 2 ;;
        --fresh) FRESH=1; shift ;;
        --no-tiny-peers) TINY_PEERS=0; shift ;;
        -h|--help) usage; exit 0 ;;
        *) echo "run.sh: unknown argument '$1' (try --help)" >&2; exit 2 ;;
    esac
done
[[ $REPEAT -ge 1 ]] || REPEAT=1

# ---------------------------------------------------------------- tools
die() { echo "run.sh: $*" >&2; exit 1; }

TIME=/usr/bin/time
[[ -x $TIME ]] || die "/usr/bin/time is missing (Debian package 'time')"
command -v vips >/dev/null || die "vips is missing (Debian package 'libvips-tools')"
command -v vipsthumbnail >/dev/null || die "vipsthumbnail is missing (Debian package 'libvips-tools')"

# ImageMagick: call the real binaries by their versioned names when they exist, so that
# no wrapper script sits in front of the measured process.
IM_CONVERT=() IM_MOGRIFY=()
if command -v convert-im6.q16 >/dev/null && command -v mogrify-im6.q16 >/dev/null; then
    IM_CONVERT=("$(command -v convert-im6.q16)")
    IM_MOGRIFY=("$(command -v mogrify-im6.q16)")
elif command -v magick >/dev/null; then
    IM_CONVERT=("$(command -v magick)")
    IM_MOGRIFY=("$(command -v magick)" mogrify)
elif command -v convert >/dev/null && command -v mogrify >/dev/null; then
    IM_CONVERT=("$(command -v convert)")
    IM_MOGRIFY=("$(command -v mogrify)")
else
    die "ImageMagick is missing (Debian package 'imagemagick')"
fi

if [[ ! -x $CLI ]]; then
    echo "varave-cli not found at $CLI; building it" >&2
    cmake -S "$repo" -B "$repo/build-core" -G Ninja -DBUILD_LUNETTA=OFF >/dev/null
    cmake --build "$repo/build-core" --target varave-cli -j2
    CLI="$repo/build-core/src/varave-cli"
fi

# ---------------------------------------------------------------- work folder
mkdir -p "$WORK"
WORK=$(cd "$WORK" && pwd)
FIX="$WORK/fixtures"
LOGS="$WORK/logs"
IMOUT="$WORK/im-out"       # mogrify writes here (it cannot prefix names)
rm -rf "$LOGS" "$IMOUT" "$WORK/xdg"
mkdir -p "$FIX" "$LOGS" "$IMOUT"

# A settings store and program directory of our own, fresh every invocation, so the
# user's settings are never read or touched and the initial option values apply.
export XDG_CONFIG_HOME="$WORK/xdg/config"
export XDG_DATA_HOME="$WORK/xdg/data"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"

# ---------------------------------------------------------------- fixtures
# shellcheck source=bench/fixtures.sh
source "$here/fixtures.sh"


# ---------------------------------------------------------------- timed runs
declare -A SECS PEAK FILES FAILED
ORDER=()

clean_outputs() {  # DIR: remove every output of any earlier run over DIR
    find "$1" \( -name 'th_*' -o -name '*.html' \) -type f -delete
    find "$IMOUT" -type f -delete
}

warm_cache() {  # DIR: read the sources once so every tool starts with a warm page cache
    find "$1" -type f -name '*.jpg' -print0 | xargs -0 -r cat >/dev/null
}

count_outputs() {  # DIR
    local n
    n=$(find "$1" -type f -name 'th_*.jpg' | wc -l)
    n=$((n + $(find "$IMOUT" -type f -name '*.jpg' | wc -l)))
    echo "$n"
}

# timed KEY DIR EXPECTED CMD... : one measured run with its outputs checked
timed() {
    local key=$1 dir=$2 expected=$3; shift 3
    local tf="$LOGS/$key.time" log="$LOGS/$key.log" e m made
    clean_outputs "$dir"
    warm_cache "$dir"
    sync
    if ! "$TIME" -o "$tf" -f "%e %M" "$@" >"$log" 2>&1 </dev/null; then
        echo "  $key: command failed, see $log" >&2
        FAILED[$key]=1
    fi
    e=0 m=0
    read -r e m < <(grep -E '^[0-9.]+ [0-9]+$' "$tf" | tail -n 1) || true
    made=$(count_outputs "$dir")
    if [[ $made -ne $expected ]]; then
        echo "  $key: made $made thumbnails, expected $expected (see $log)" >&2
        FAILED[$key]=1
    fi
    printf '  %-16s %8.2f s %8.1f MiB\n' "$key" "$e" "$(awk -v k="$m" 'BEGIN{print k/1024}')" >&2
    if [[ -z "${SECS[$key]:-}" ]]; then
        ORDER+=("$key"); SECS[$key]=$e; PEAK[$key]=$m; FILES[$key]=$expected
    else
        SECS[$key]=$(awk -v a="${SECS[$key]}" -v b="$e" 'BEGIN{print (b<a)?b:a}')
        PEAK[$key]=$(( m > PEAK[$key] ? m : PEAK[$key] ))
    fi
}

# The measured commands. Each makes one 160 x 160-box thumbnail per source JPEG.
run_ours() {  # KEY DIR N
    timed "$1" "$2" "$3" "$CLI" run "$2" --overwrite all --set RemoveOld=0 \
        --set Width=$BOX --set Height=$BOX --quality $QUALITY
}
run_vipsthumbnail() {  # one process per batch of names from xargs (normally one)
    timed "$1" "$2" "$3" bash -c \
        'find "$1" -type f -name "*.jpg" ! -name "th_*" -print0 |
         xargs -0 -r vipsthumbnail --size "$2x$2" -o "th_%s.jpg[Q=$3,strip]"' \
        _ "$2" "$BOX" "$QUALITY"
}
run_convert() {  # one convert process per file, output beside it as th_NAME.jpg
    timed "$1" "$2" "$3" bash -c \
        'dir=$1 box=$2 q=$3; shift 3
         find "$dir" -type f -name "*.jpg" ! -name "th_*" -print0 |
         while IFS= read -r -d "" f; do
             "$@" "$f" -thumbnail "${box}x${box}" -quality "$q" "${f%/*}/th_${f##*/}"
         done' _ "$2" "$BOX" "$QUALITY" "${IM_CONVERT[@]}"
}
run_convert_hint() {  # as run_convert, with the JPEG decoder told the size it may shrink to
    timed "$1" "$2" "$3" bash -c \
        'dir=$1 box=$2 q=$3; shift 3
         find "$dir" -type f -name "*.jpg" ! -name "th_*" -print0 |
         while IFS= read -r -d "" f; do
             "$@" -define "jpeg:size=$((2 * box))x$((2 * box))" "$f" \
                 -thumbnail "${box}x${box}" -quality "$q" "${f%/*}/th_${f##*/}"
         done' _ "$2" "$BOX" "$QUALITY" "${IM_CONVERT[@]}"
}
run_mogrify() {  # one mogrify process per folder, writing into a parallel tree
    local d                 # (mogrify cannot prefix names; its output folders are made first)
    while IFS= read -r -d '' d; do
        mkdir -p "$IMOUT/${d#"$2"}"
    done < <(find "$2" -type d -print0)
    timed "$1" "$2" "$3" bash -c \
        'dir=$1 out=$2 box=$3 q=$4; shift 4
         find "$dir" -type d -print0 |
         while IFS= read -r -d "" d; do
             files=("$d"/*.jpg)
             [[ -e "${files[0]}" ]] || continue
             "$@" -path "$out/${d#"$dir"}" -thumbnail "${box}x${box}" -quality "$q" "${files[@]}"
         done' _ "$2" "$IMOUT" "$BOX" "$QUALITY" "${IM_MOGRIFY[@]}"
}

# ---------------------------------------------------------------- the run
started=$(date '+%Y-%m-%d %H:%M:%S %z')
load_start=$(cut -d' ' -f1-3 /proc/loadavg)

echo "== fixtures" >&2
if [[ $LARGE -gt 0 ]]; then
    fixture "large-$LARGE-${LARGE_W}x$LARGE_H" make_photo_tree "$LARGE" "$LARGE_W" "$LARGE_H" "$LARGE_PER_DIR"
fi
if [[ $HUGE -gt 0 ]]; then
    fixture "huge-$HUGE-${HUGE_W}x$HUGE_H" make_photo_tree "$HUGE" "$HUGE_W" "$HUGE_H" "$LARGE_PER_DIR"
fi
if [[ $TINY -gt 0 ]]; then
    fixture "tiny-$TINY-per$PER_DIR" make_tiny_tree "$TINY" "$PER_DIR"
    fixture "tiny-$((2 * TINY))-per$PER_DIR" make_tiny_tree "$((2 * TINY))" "$PER_DIR"
fi

L="$FIX/large-$LARGE-${LARGE_W}x$LARGE_H"
H="$FIX/huge-$HUGE-${HUGE_W}x$HUGE_H"
T1="$FIX/tiny-$TINY-per$PER_DIR"
T2="$FIX/tiny-$((2 * TINY))-per$PER_DIR"

for ((round = 1; round <= REPEAT; round++)); do
    echo "== round $round of $REPEAT" >&2
    if [[ $LARGE -gt 0 ]]; then
        run_ours          L.ours     "$L" "$LARGE"
        run_vipsthumbnail L.vips     "$L" "$LARGE"
        run_convert       L.convert  "$L" "$LARGE"
        run_mogrify       L.mogrify  "$L" "$LARGE"
        run_convert_hint  L.hint     "$L" "$LARGE"
    fi
    if [[ $HUGE -gt 0 ]]; then
        run_ours          H.ours     "$H" "$HUGE"
        run_vipsthumbnail H.vips     "$H" "$HUGE"
        run_convert       H.convert  "$H" "$HUGE"
    fi
    if [[ $TINY -gt 0 ]]; then
        run_ours          T1.ours    "$T1" "$TINY"
        run_ours          T2.ours    "$T2" "$((2 * TINY))"
        if [[ $TINY_PEERS -eq 1 ]]; then
            run_vipsthumbnail T1.vips    "$T1" "$TINY"
            run_mogrify       T1.mogrify "$T1" "$TINY"
        fi
    fi
done
# leave the fixtures as they were made
for d in "$L" "$H" "$T1" "$T2"; do
    if [[ -d $d ]]; then clean_outputs "$d"; fi
done
rm -rf "$IMOUT"

load_end=$(cut -d' ' -f1-3 /proc/loadavg)

# ---------------------------------------------------------------- report
row() { printf '%-58s %8s  %-10s %s\n' "$@"; }
label() {
    case "$1" in
        L.*) set_name="large $LARGE x ${LARGE_W}x$LARGE_H" ;;
        H.*) set_name="24 MP $HUGE x ${HUGE_W}x$HUGE_H" ;;
        T1.*) set_name="tiny $TINY in $(((TINY + PER_DIR - 1) / PER_DIR)) dirs" ;;
        T2.*) set_name="tiny $((2 * TINY)) in $(((2 * TINY + PER_DIR - 1) / PER_DIR)) dirs" ;;
    esac
    case "$1" in
        *.ours) tool="varave-cli run (thumbs + pages)" ;;
        *.vips) tool="vipsthumbnail" ;;
        *.convert) tool="IM convert, 1 process/file" ;;
        *.mogrify) tool="IM mogrify, 1 process/dir" ;;
        *.hint) tool="IM convert + jpeg:size hint" ;;
    esac
}
have() { [[ -n "${SECS[$1]:-}" && -z "${FAILED[$1]:-}" ]]; }

{
    echo
    echo "Thumbnail benchmark, $started, $(nproc) CPUs, load average $load_start at start, $load_end at end"
    echo "varave-cli: $CLI ($("$CLI" --version 2>/dev/null | head -n 1))"
    echo "peers: $(vips --version), ImageMagick $("${IM_CONVERT[@]}" -version | sed -n '1s/^Version: ImageMagick \([^ ]*\).*/\1/p')"
    echo "box ${BOX}x$BOX, quality $QUALITY; best of $REPEAT round(s); warm page cache"
    echo
    printf '%-28s %-34s %7s %9s %9s\n' "set" "tool" "files" "seconds" "peak MiB"
    printf '%-28s %-34s %7s %9s %9s\n' "---" "----" "-----" "-------" "--------"
    for k in "${ORDER[@]}"; do
        label "$k"
        flag=""
        if [[ -n "${FAILED[$k]:-}" ]]; then flag="  (FAILED, see logs)"; fi
        printf '%-28s %-34s %7s %9.2f %9s%s\n' "$set_name" "$tool" "${FILES[$k]}" "${SECS[$k]}" "$(mib "${PEAK[$k]}")" "$flag"
    done
    echo
    printf '%-58s %8s  %-10s %s\n' "ratio" "value" "target" "verdict"
    printf '%-58s %8s  %-10s %s\n' "-----" "-----" "------" "-------"
    if have L.ours && have L.vips; then
        r=$(ratio "${SECS[L.ours]}" "${SECS[L.vips]}")
        row "ours / vipsthumbnail (large)" "$(show "$r")" "<= 1.3" "$(verdict "$r" "<=" 1.3)"
    fi
    if have L.ours && { have L.convert || have L.mogrify; }; then
        best=L.convert
        if have L.mogrify && { ! have L.convert || awk -v a="${SECS[L.mogrify]}" -v b="${SECS[L.convert]}" 'BEGIN{exit !(a<b)}'; }; then
            best=L.mogrify
        fi
        label "$best"
        r=$(ratio "${SECS[$best]}" "${SECS[L.ours]}")
        row "ImageMagick ($tool) / ours (large)" "$(show "$r")" ">= 2" "$(verdict "$r" ">=" 2)"
        if have L.hint; then
            r=$(ratio "${SECS[L.hint]}" "${SECS[L.ours]}")
            row "  for reference: IM convert + jpeg:size hint / ours" "$(show "$r")" "(>= 2)" "$(verdict "$r" ">=" 2)"
        fi
    fi
    if have H.ours; then
        p=$(mib "${PEAK[H.ours]}")
        row "peak memory of ours on the 24 MP set (MiB)" "$p" "< 250" "$(verdict "$(awk -v k="${PEAK[H.ours]}" 'BEGIN{print k/1024}')" "<" 250)"
    fi
    if have T1.ours && have T2.ours; then
        r=$(ratio "${SECS[T2.ours]}" "${SECS[T1.ours]}")
        row "time($((2 * TINY)) tiny) / time($TINY tiny), ours" "$(show "$r")" "< 2.3" "$(verdict "$r" "<" 2.3)"
    fi
    if have T1.ours && have T1.vips; then
        r=$(ratio "${SECS[T1.ours]}" "${SECS[T1.vips]}")
        row "  for reference: ours / vipsthumbnail (tiny $TINY)" "$(show "$r")" "-" "-"
    fi
    if have T1.ours && have T1.mogrify; then
        r=$(ratio "${SECS[T1.mogrify]}" "${SECS[T1.ours]}")
        row "  for reference: IM mogrify / ours (tiny $TINY)" "$(show "$r")" "-" "-"
    fi
    echo
    echo "logs: $LOGS"
} | tee "$WORK/results-$(date '+%Y%m%d-%H%M%S').txt"
