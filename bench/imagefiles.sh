#!/usr/bin/env bash
# Reading and writing a 20-megapixel JPEG and PNG: ours (bench/ImageFilesBench, through
# CISImageEx) beside libjpeg-turbo's djpeg and cjpeg and a plain libpng program, in one run.
# Both sides read from and write to bench/out/. Run through scripts/bench imagefiles.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/lib/measure.sh
command -v djpeg >/dev/null || apt-get install -y -q libjpeg-turbo-progs >/dev/null
out=bench/out
mkdir -p "$out"
peer=$out/imagefiles_png
cc -O2 -o "$peer" bench/imagefiles_png.c -lpng16
ppm=$out/imagefiles-20mp.ppm
jpg=$out/imagefiles-20mp.jpg
png=$out/imagefiles-20mp.png
[ -s "$ppm" ] || "$peer" make "$ppm" 5472 3648
[ -s "$jpg" ] || cjpeg -quality 92 -outfile "$jpg" "$ppm"
[ -s "$png" ] || "$peer" write "$ppm" "$png"

best() {  # label, command...
    local label=$1
    shift
    printf '%-44s %10.1f ms\n' "$label" "$(best_ms 5 "$@")"
}

echo "-- ours (CISImageEx, best of 5)"
ZELIM_BENCH_JPG=$jpg ZELIM_BENCH_PNG=$png ZELIM_BENCH_PPM=$ppm ZELIM_BENCH_OUT=$out \
    "${ZELIM_BENCH_DIR:-build/bench}"/bench/ImageFilesBench --benchmark_repetitions=5 \
    --benchmark_min_time=0.01 --benchmark_report_aggregates_only=false 2>/dev/null |
    awk '/^BM_/ && !/_(mean|median|stddev|cv)/ { n[$1]++; t=$2; if (!($1 in b) || t < b[$1]) b[$1]=t }
         END { for (k in b) printf "%-44s %10.1f ms\n", k, b[k] }' | sort
echo "-- peers (best of 5, whole process)"
best "djpeg (decode to PPM, /dev/null)" djpeg -outfile /dev/null "$jpg"
best "cjpeg -quality 92 (from PPM)" cjpeg -quality 92 -outfile "$out/peer.jpg" "$ppm"
best "libpng read" "$peer" read "$png"
best "libpng write (from PPM)" "$peer" write "$ppm" "$out/peer.png"
