# The two 24-megapixel pictures the layer and effect benchmarks share, each rendered when it is
# missing (whichever topic runs first). Sourced after $im and $out are set; sets $base, $layer.
base=$out/layers-base-24mp.ppm
layer=$out/layers-layer-24mp.ppm
if [ ! -s "$base" ]; then
    "$im" -size 4000x6000 gradient:'#203040-#e0c080' -rotate 90 \
        \( -size 6000x4000 xc:gray50 +noise Gaussian -colorspace gray \) \
        -compose overlay -composite -depth 8 "$base"
fi
if [ ! -s "$layer" ]; then
    "$im" -size 6000x4000 plasma:fractal -blur 0x2 -depth 8 "$layer"
fi
for f in "$base" "$layer"; do
    [ -s "${f%.ppm}.mpc" ] || "$im" "$f" "${f%.ppm}.mpc"
done
