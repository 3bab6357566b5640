#!/usr/bin/env bash
# Writing a 24-megapixel final image: ours (bench/ExportBench: JPEG with EXIF, the other kinds,
# 16-bit TIFF, Radiance, each alone and under a box, a 4-layer PSD, and the whole layered save
# with its copies of the inputs under a box) beside
# cjpeg -quality 95 and libtiff writing the same samples, in one run, with each side's peak
# memory. Run through scripts/bench export.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/lib/measure.sh
command -v cjpeg >/dev/null || apt-get install -y -q libjpeg-turbo-progs >/dev/null
out=bench/out
mkdir -p "$out"
maker=$out/imagefiles_png
tiffpeer=$out/export_tiff
cc -O2 -o "$maker" bench/imagefiles_png.c -lpng16
cc -O2 -o "$tiffpeer" bench/export_tiff.c -ltiff
ppm=$out/export-24mp.ppm
[ -s "$ppm" ] || "$maker" make "$ppm" 6000 4000
bench=${ZELIM_BENCH_DIR:-build/bench}/bench/ExportBench

peak() {  # peak resident memory in MB of a command
    /usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -1 | awk '{ printf "%.0f MB", $1 / 1024 }'
}

best() {  # label, command...: best of ten whole-process runs
    local label=$1
    shift
    printf '%-44s %10.1f ms   peak %s\n' "$label" "$(best_ms 10 "$@")" "$(peak "$@")"
}

export ZELIM_BENCH_PPM=$ppm ZELIM_BENCH_OUT=$out
# Writes of 100+ MB run at page-cache speed only while writeback keeps up: both sides repeat
# single writes (ours 20, the peers 10 or 20) and keep the best.
echo "-- ours (best of 20 single writes; inside one process, the input already in memory)"
bestof() {  # benchmark filter: the best run's line of 20 repetitions
    "$bench" --benchmark_filter="$1" --benchmark_repetitions=20 \
        --benchmark_report_aggregates_only=false 2>/dev/null |
        awk '/^BM_/ && !/_(mean|median|stddev|cv)/ { if (b == "" || $2 < b) { b=$2; l=$0 } } END { print l }'
}
# Each kind's writer alone (/0) and under a box that counts its looks (/1): what the reports to
# the box cost, without the real box's message pumping (bench/SaveBoxTiming_win.cpp under Wine
# adds that).
printf '%-44s %10s %10s %8s %6s   %s\n' "kind" "alone ms" "box ms" "cost" "looks" "peak (box)"
for b in BM_ExportJpeg BM_ExportJpegNoSubsampling BM_ExportOther/Png BM_ExportOther/Bmp \
    BM_ExportOther/Tga BM_ExportOther/Tif8 BM_ExportOther/Psd BM_ExportTiff16 BM_ExportHdr; do
    alone=$(bestof "^$b/0/" | awk '{ print $2 }')
    line=$(bestof "^$b/1/")
    boxed=$(echo "$line" | awk '{ print $2 }')
    looks=$(echo "$line" | grep -o 'looks=[0-9.k]*' | cut -d= -f2 || true)
    printf '%-44s %10.1f %10.1f %7.1f%% %6s   %s\n' "$b" "$alone" "$boxed" \
        "$(awk -v a="$alone" -v b="$boxed" 'BEGIN { print (a > 0 ? 100 * (b - a) / a : 0) }')" \
        "$looks" "$(peak "$bench" --benchmark_filter="^$b/1/")"
done
# BM_ExportLayeredSave is the whole layered save (the inputs copied into layers, then the
# writer under a box) beside the writer alone (BM_ExportPsd4Layers); its best run's phases follow.
for b in BM_ExportPsd4Layers BM_ExportLayeredSave; do
    best_line=$(bestof "^$b/")
    printf '%-44s %10.1f ms   peak %s\n' "$b" "$(echo "$best_line" | awk '{ print $2 }')" \
        "$(peak "$bench" --benchmark_filter="^$b/")"
    phases=$(echo "$best_line" | grep -o '[a-z_]*_ms=[0-9.k]*' | tr '\n' ' ' || true)
    if [ -n "$phases" ]; then echo "    phases of that run: $phases"; fi
done
echo "-- peers"
best "cjpeg -quality 95 (from PPM, whole process)" cjpeg -quality 95 -outfile "$out/peer.jpg" "$ppm"
best "cjpeg -quality 95 -sample 1x1 (whole process)" \
    cjpeg -quality 95 -sample 1x1 -outfile "$out/peer.jpg" "$ppm"
printf '%-44s %10.1f ms   peak %s\n' "libtiff 16-bit strip (writes only, best of 20)" \
    "$("$tiffpeer" "$ppm" "$out/peer.tif" 20)" "$(peak "$tiffpeer" "$ppm" "$out/peer.tif" 1)"
echo "-- file sizes"
ls -l "$out"/export-ours*.* "$out"/peer.jpg "$out"/peer.tif | awk '{ printf "%-40s %12d\n", $9, $5 }'
