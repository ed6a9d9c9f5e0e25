#!/usr/bin/env bash
# Site-tool benchmark, measured in this one invocation against peers on the same files:
#
#   bench/tools.sh [--images N] [--damaged K] [--files N] [--repeat R] [--work DIR] [--cli PATH]
#
# 1. The bad image finder (varave-cli badimages) against "jpeginfo -c" over N JPEGs of
#    4000 x 3000 (12 MP), K of them damaged: the ratio of wall times, and whether both
#    flag exactly the same files.
# 2. The directory map and the index files over trees of N and 2N small files (40 per
#    folder): the ratio of processor time 2N / N, which stays near 2 when the tools
#    are linear.
# Timings are only comparable within one invocation; see bench/README.md.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/.." && pwd)

IMAGES=200
DAMAGED=6
FILES=10000
PER_DIR=40
REPEAT=3
TREE_REPEAT=7      # rounds of the (short) tree runs
WORK="$here/out/tools"
CLI="${VARAVE_CLI:-$repo/build/src/varave-cli}"

die() { echo "tools.sh: $*" >&2; exit 2; }
while [[ $# -gt 0 ]]; do
    case $1 in
        --images) IMAGES=$2; shift 2 ;;
        --damaged) DAMAGED=$2; shift 2 ;;
        --files) FILES=$2; shift 2 ;;
        --repeat) REPEAT=$2; shift 2 ;;
        --work) WORK=$2; shift 2 ;;
        --cli) CLI=$2; shift 2 ;;
        -h|--help) sed -n '2,12p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) die "unknown option $1" ;;
    esac
done
[[ -x $CLI ]] || die "varave-cli not found at $CLI (build it, or give --cli)"
command -v jpeginfo >/dev/null || die "jpeginfo is missing (Debian package 'jpeginfo')"
command -v vips >/dev/null || die "vips is missing (Debian package 'libvips-tools')"

mkdir -p "$WORK"
WORK=$(cd "$WORK" && pwd)
export XDG_CONFIG_HOME="$WORK/xdg/config" XDG_DATA_HOME="$WORK/xdg/data"
rm -rf "$WORK/xdg"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"

now() { date +%s.%N; }
elapsed() { echo "$2 - $1" | bc -l; }
best() { printf '%s\n' "$@" | sort -g | head -1; }
ratio() { printf '%.2f' "$(echo "$1 / $2" | bc -l)"; }

# ---------------------------------------------------------------- pictures
# A photo-like 12 MP picture: smooth colour areas, texture and grain, Q 90.
make_picture() {  # SEED OUT.jpg
    local seed=$1 out=$2 t
    t=$(mktemp -d "$WORK/gen.XXXXXX")
    vips gaussnoise "$t/r.v" 40 30 --sigma 50 --seed "$seed"
    vips gaussnoise "$t/g.v" 40 30 --sigma 50 --seed $((seed + 1))
    vips gaussnoise "$t/b.v" 40 30 --sigma 50 --seed $((seed + 2))
    vips bandjoin "$t/r.v $t/g.v $t/b.v" "$t/rgb.v"
    vips resize "$t/rgb.v" "$t/colour.v" 100 --kernel cubic
    vips gaussnoise "$t/tex.v" 400 300 --sigma 18 --mean 0 --seed $((seed + 3))
    vips resize "$t/tex.v" "$t/texture.v" 10 --kernel cubic
    vips add "$t/colour.v" "$t/texture.v" "$t/sum1.v"
    vips gaussnoise "$t/grain.v" 4000 3000 --sigma 3 --mean 0 --seed $((seed + 4))
    vips add "$t/sum1.v" "$t/grain.v" "$t/sum.v"
    vips cast "$t/sum.v" "$t/u8.v" uchar
    vips copy "$t/u8.v" "$t/srgb.v" --interpretation srgb
    vips jpegsave "$t/srgb.v" "$out" --Q 90
    rm -rf "$t"
}

PICS="$WORK/pictures-$IMAGES-$DAMAGED"
if [[ ! -f $PICS/.complete ]]; then
    echo "making $IMAGES pictures of 4000 x 3000 ($DAMAGED damaged) in $PICS" >&2
    rm -rf "$PICS"; mkdir -p "$PICS/.src"
    for i in 0 1 2 3; do make_picture $((17 + 10 * i)) "$PICS/.src/v$i.jpg"; done
    for ((i = 0; i < IMAGES; i++)); do
        d=$(printf '%s/d%02d' "$PICS" $((i / 20)))
        mkdir -p "$d"
        cp "$PICS/.src/v$((i % 4)).jpg" "$(printf '%s/p%04d.jpg' "$d" "$i")"
    done
    rm -rf "$PICS/.src"
    # Damaged files spread over the tree: cut short (a broken copy) or overwritten.
    step=$(( IMAGES / (DAMAGED > 0 ? DAMAGED : 1) ))
    for ((k = 0; k < DAMAGED; k++)); do
        f=$(printf '%s/d%02d/p%04d.jpg' "$PICS" $((k * step / 20)) $((k * step + 3)))
        if (( k % 2 == 0 )); then
            truncate -s $(( $(stat -c %s "$f") * 6 / 10 )) "$f"
        else
            head -c 200000 /dev/urandom >"$f"
        fi
    done
    touch "$PICS/.complete"
fi

restore_bad_names() {
    find "$PICS" -name '*.jpg.bad' -print0 | while IFS= read -r -d '' f; do mv -n "$f" "${f%.bad}"; done
}

run_jpeginfo() {  # prints the flagged files to $1, the wall time on stdout
    local t0 t1
    sync
    t0=$(now)
    find "$PICS" -name '*.jpg' -print0 | sort -z | xargs -0 jpeginfo -c >"$WORK/jpeginfo.log" 2>&1 || true
    t1=$(now)
    grep -E '\[(WARNING|ERROR)\]|ERROR|WARNING' "$WORK/jpeginfo.log" | sed 's/ .*//' | sort >"$1"
    elapsed "$t0" "$t1"
}

run_ours() {  # prints the flagged files to $1, the wall time on stdout
    local t0 t1
    sync
    t0=$(now)
    "$CLI" badimages "$PICS" >"$WORK/ours.log" 2>"$WORK/ours.err" || true
    t1=$(now)
    grep -E ' - (RENAMED|BAD)$' "$WORK/ours.log" | sed -E 's/ - (RENAMED|BAD)$//' | sort >"$1"
    restore_bad_names
    elapsed "$t0" "$t1"
}

cat "$PICS"/*/*.jpg >/dev/null # warm the page cache
ours=() peer=()
for ((r = 0; r < REPEAT; r++)); do
    peer+=("$(run_jpeginfo "$WORK/flagged.jpeginfo")")
    ours+=("$(run_ours "$WORK/flagged.ours")")
done
same=yes
cmp -s "$WORK/flagged.jpeginfo" "$WORK/flagged.ours" || same=NO
flagged=$(wc -l <"$WORK/flagged.ours")

# ---------------------------------------------------------------- file trees
make_tree() {  # DIR N
    local dir=$1 n=$2 i d
    [[ -f $dir/.complete ]] && return
    rm -rf "$dir"; mkdir -p "$dir"
    for ((i = 0; i < n; i++)); do
        d=$(printf '%s/d%04d' "$dir" $((i / PER_DIR)))
        [[ -d $d ]] || mkdir "$d"
        if (( i % PER_DIR == 0 )); then : >"$d/th_$i.jpg"; else : >"$d/f$i.jpg"; fi
    done
    touch "$dir/.complete"
}
T1="$WORK/tree-$FILES"; T2="$WORK/tree-$((2 * FILES))"
echo "making trees of $FILES and $((2 * FILES)) files" >&2
make_tree "$T1" "$FILES"
make_tree "$T2" $((2 * FILES))

# The tree tools do little work per file, so on a shared machine their wall time is
# mostly waiting for a core; their processor time (user + system, in ms resolution)
# is what grows with the tree, and is what is compared.
time_tool() {  # COMMAND... ; prints the processor seconds
    local out
    out=$( { TIMEFORMAT='%3U %3S'; time "$@" >/dev/null 2>&1 </dev/null; } 2>&1 )
    echo "$out" | awk '{ print $1 + $2 }'
}
T0="$WORK/tree-empty"; mkdir -p "$T0"
map0=() map1=() map2=() idx0=() idx1=() idx2=()
for ((r = 0; r < TREE_REPEAT; r++)); do
    map0+=("$(time_tool "$CLI" dirmap "$T0" --overwrite all)")
    idx0+=("$(time_tool "$CLI" index "$T0" --overwrite all)")
    map1+=("$(time_tool "$CLI" dirmap "$T1" --overwrite all)")
    map2+=("$(time_tool "$CLI" dirmap "$T2" --overwrite all)")
    idx1+=("$(time_tool "$CLI" index "$T1" --overwrite all)")
    idx2+=("$(time_tool "$CLI" index "$T2" --overwrite all)")
done

# ---------------------------------------------------------------- report
o=$(best "${ours[@]}"); p=$(best "${peer[@]}")
m0=$(best "${map0[@]}"); m1=$(best "${map1[@]}"); m2=$(best "${map2[@]}")
i0=$(best "${idx0[@]}"); i1=$(best "${idx1[@]}"); i2=$(best "${idx2[@]}")
net() { echo "($2 - $1) / ($3 - $1)" | bc -l; }  # growth without the start-up time
verdict() { if (( $(echo "$1 <= $2" | bc -l) )); then echo "met"; else echo "MISSED"; fi; }
echo
echo "best of $REPEAT rounds (trees: $TREE_REPEAT), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-44s %8.2f s\n' "badimages, $IMAGES x 12 MP" "$o"
printf '%-44s %8.2f s\n' "jpeginfo -c, same files" "$p"
printf '%-44s %8s   (target <= 1.20: %s)\n' "ratio badimages / jpeginfo" "$(ratio "$o" "$p")" "$(verdict "$(ratio "$o" "$p")" 1.2)"
printf '%-44s %8s   (%s files flagged by ours)\n' "same damaged files flagged" "$same" "$flagged"
printf '%-44s %8.2f s\n' "dirmap, $FILES files (cpu)" "$m1"
printf '%-44s %8.2f s\n' "dirmap, $((2 * FILES)) files (cpu)" "$m2"
printf '%-44s %8.2f s\n' "dirmap, empty folder (start-up, cpu)" "$m0"
printf '%-44s %8s   (target <= 2.20: %s)\n' "ratio dirmap 2N / N" "$(ratio "$m2" "$m1")" "$(verdict "$(ratio "$m2" "$m1")" 2.2)"
printf '%-44s %8.2f   (without start-up)\n' "ratio dirmap 2N / N, net" "$(net "$m0" "$m2" "$m1")"
printf '%-44s %8.2f s\n' "index, $((FILES / PER_DIR)) folders (cpu)" "$i1"
printf '%-44s %8.2f s\n' "index, $((2 * FILES / PER_DIR)) folders (cpu)" "$i2"
printf '%-44s %8.2f s\n' "index, empty folder (start-up, cpu)" "$i0"
printf '%-44s %8s   (target <= 2.20: %s)\n' "ratio index 2N / N" "$(ratio "$i2" "$i1")" "$(verdict "$(ratio "$i2" "$i1")" 2.2)"
printf '%-44s %8.2f   (without start-up)\n' "ratio index 2N / N, net" "$(net "$i0" "$i2" "$i1")"
