#!/usr/bin/env bash
# Thumbnails of 200 JPEGs of 5472 x 3648 (a few renders as 200 files) for 228 x 158 cells, one
# thread, warm cache: ours (bench/BrowserBench: the loader's load-and-fit, and a navigation at
# 1920 x 1080) beside vipsthumbnail (the folder in one process), ImageMagick convert and
# gdk-pixbuf-thumbnailer (a process per file), in one run. Run through scripts/bench browser.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v vipsthumbnail >/dev/null || apt-get install -y -q libvips-tools >/dev/null
[ -x /usr/bin/convert ] || apt-get install -y -q imagemagick >/dev/null
command -v gdk-pixbuf-thumbnailer >/dev/null || apt-get install -y -q libgdk-pixbuf2.0-bin >/dev/null
out=bench/out
dir=$out/browser-thumbs
peers=$PWD/$out/browser-peers
mkdir -p "$dir" "$peers"
if [ "$(ls "$dir" | wc -l)" -lt 200 ]; then
    # Four renders: gradients swirled differently, with fine noise so that they compress like
    # photographs; then 200 names for them.
    for i in 0 1 2 3; do
        [ -s "$out/browser-render-$i.jpg" ] ||
            /usr/bin/convert -size 5472x3648 "gradient:#30507$i-#e0c08$i" -swirl $((90 * i + 30)) \
                -attenuate 0.4 +noise Gaussian -quality 92 "$out/browser-render-$i.jpg"
    done
    for n in $(seq 0 199); do
        ln -f "$out/browser-render-$((n % 4)).jpg" "$dir/$(printf 'IMG_%04d.jpg' "$n")"
    done
fi
cat "$dir"/*.jpg >/dev/null   # warm cache

timed() {  # label, command...: wall time and peak memory of one run
    local label=$1
    shift
    /usr/bin/time -f "%e %M" -o "$out/browser-time" "$@" >/dev/null 2>&1
    read -r secs kb <"$out/browser-time"
    printf '%-44s %9.1f ms/file %8d kB peak\n' "$label" "$(echo "$secs * 1000 / 200" | bc -l)" "$kb"
}

echo "-- ours (one thread, best of 3)"
/usr/bin/time -f "%M" -o "$out/browser-ours-mem" env ZELIM_BENCH_THUMBS="$dir" \
    "${ZELIM_BENCH_DIR:-build/bench}"/bench/BrowserBench --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=false 2>/dev/null | grep -E '^BM_' | grep -v -E '_(mean|median|stddev|cv)'
echo "peak memory of the benchmark process: $(cat "$out/browser-ours-mem") kB"
echo "-- peers (one run each, after a warm-up)"
vipsthumbnail -s 228x158 "$dir"/IMG_000*.jpg -o "$peers/%s_v.jpg" >/dev/null 2>&1
timed "vipsthumbnail -s 228x158 (folder, 1 process)" \
    vipsthumbnail -s 228x158 "$dir"/*.jpg -o "$peers/%s_v.jpg"
timed "convert -define jpeg:size=456x316 -thumbnail" \
    bash -c 'for f in "$1"/*.jpg; do /usr/bin/convert -define jpeg:size=456x316 "$f" -thumbnail 228x158 "$2/$(basename "$f" .jpg)_c.jpg"; done' _ "$dir" "$peers"
timed "gdk-pixbuf-thumbnailer -s 228" \
    bash -c 'for f in "$1"/*.jpg; do gdk-pixbuf-thumbnailer -s 228 "$f" "$2/$(basename "$f" .jpg)_g.png"; done' _ "$dir" "$peers"
