# Fixture makers and figures of the benchmarks (sourced; they use $WORK for scratch
# folders, and fixture() uses $FIX and $FRESH).
# Pictures are generated with the vips command-line tools, then copied with cp.

# A photo-like picture: large smooth colour areas, finer luminance texture and grain
# (noise at 1/100 and 1/10 of the size, enlarged, plus full-size noise), so the JPEG
# compresses about like a photograph rather than like pure noise.
make_picture() {  # W H SEED OUT.jpg
    local w=$1 h=$2 seed=$3 out=$4 t
    t=$(mktemp -d "$WORK/gen.XXXXXX")
    local cw=$(( (w + 99) / 100 )) ch=$(( (h + 99) / 100 ))
    local tw=$(( (w + 9) / 10 )) th=$(( (h + 9) / 10 ))
    vips gaussnoise "$t/r.v" "$cw" "$ch" --sigma 50 --seed "$seed"
    vips gaussnoise "$t/g.v" "$cw" "$ch" --sigma 50 --seed $((seed + 1))
    vips gaussnoise "$t/b.v" "$cw" "$ch" --sigma 50 --seed $((seed + 2))
    vips bandjoin "$t/r.v $t/g.v $t/b.v" "$t/rgb.v"
    vips resize "$t/rgb.v" "$t/colour.v" 100 --kernel cubic
    vips gaussnoise "$t/tex.v" "$tw" "$th" --sigma 18 --mean 0 --seed $((seed + 3))
    vips resize "$t/tex.v" "$t/texture.v" 10 --kernel cubic
    vips add "$t/colour.v" "$t/texture.v" "$t/sum1.v"
    vips crop "$t/sum1.v" "$t/crop.v" 0 0 "$w" "$h"
    vips gaussnoise "$t/grain.v" "$w" "$h" --sigma 3 --mean 0 --seed $((seed + 4))
    vips add "$t/crop.v" "$t/grain.v" "$t/sum.v"
    vips cast "$t/sum.v" "$t/u8.v" uchar
    vips copy "$t/u8.v" "$t/srgb.v" --interpretation srgb
    vips jpegsave "$t/srgb.v" "$out" --Q 90
    rm -rf "$t"
}

# N copies of a few distinct pictures, PER folders of at most PER files: DIR/dNNN/pNNNNN.jpg
make_photo_tree() {  # DIR N W H PER
    local dir=$1 n=$2 w=$3 h=$4 per=$5 variants=4 i d
    if [[ $n -lt $variants ]]; then variants=$n; fi
    rm -rf "$dir"; mkdir -p "$dir/.src"
    for ((i = 0; i < variants; i++)); do
        make_picture "$w" "$h" $((17 + 10 * i)) "$dir/.src/v$i.jpg"
    done
    for ((i = 0; i < n; i++)); do
        d=$(printf '%s/d%03d' "$dir" $((i / per)))
        mkdir -p "$d"
        cp "$dir/.src/v$((i % variants)).jpg" "$(printf '%s/p%05d.jpg' "$d" "$i")"
    done
    rm -rf "$dir/.src"
}

# N copies of one tiny JPEG in folders of PER: one full folder is made, then copied.
make_tiny_tree() {  # DIR N PER
    local dir=$1 n=$2 per=$3 full rest i proto
    full=$((n / per)); rest=$((n % per))
    rm -rf "$dir"; mkdir -p "$dir"
    proto="$WORK/tiny-proto"
    rm -rf "$proto"; mkdir -p "$proto/full"
    make_picture 200 150 91 "$proto/tiny.jpg"
    for ((i = 0; i < per; i++)); do cp "$proto/tiny.jpg" "$(printf '%s/full/t%03d.jpg' "$proto" "$i")"; done
    for ((i = 0; i < full; i++)); do cp -r "$proto/full" "$(printf '%s/d%04d' "$dir" "$i")"; done
    if [[ $rest -gt 0 ]]; then
        mkdir -p "$(printf '%s/d%04d' "$dir" "$full")"
        for ((i = 0; i < rest; i++)); do
            cp "$proto/tiny.jpg" "$(printf '%s/d%04d/t%03d.jpg' "$dir" "$full" "$i")"
        done
    fi
    rm -rf "$proto"
}

fixture() {  # NAME KIND ARGS... ; reuses a complete fixture unless --fresh
    local name=$1 kind=$2; shift 2
    local dir="$FIX/$name"
    if [[ $FRESH -eq 0 && -f "$FIX/$name.complete" ]]; then
        echo "fixture $name: reused" >&2
    else
        rm -f "$FIX/$name.complete"
        echo "fixture $name: generating" >&2
        "$kind" "$dir" "$@"
        touch "$FIX/$name.complete"
    fi
}

# Figures: MiB from KiB, a ratio, a value to two places, a target's verdict.
mib() { awk -v k="$1" 'BEGIN{printf "%.1f", k/1024}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN{ if (b > 0) printf "%.4f", a/b; else print "n/a" }'; }
show() { awk -v v="$1" 'BEGIN{ if (v == "n/a") print v; else printf "%.2f", v }'; }
verdict() {  # VALUE OP LIMIT
    awk -v v="$1" -v op="$2" -v l="$3" 'BEGIN{
        if (v == "n/a") { print "n/a"; exit }
        ok = (op == "<=") ? v <= l : (op == ">=") ? v >= l : (op == "<") ? v < l : v > l
        print ok ? "met" : "MISSED" }'
}
