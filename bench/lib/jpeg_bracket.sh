# Sourced after hdr_bracket.sh by the topics that start from JPEG files: the -2, 0 and +2 EV
# exposures as quality-95 JPEGs in $out/pipe-*.jpg (written once), listed in ins.
ins=()
for n in m2 0 p2; do
    jpg="$out/pipe-$n.jpg"
    if [ ! -s "$jpg" ]; then
        /usr/bin/python3 -c "import cv2, sys; cv2.imwrite(sys.argv[2], cv2.imread(sys.argv[1]), \
[cv2.IMWRITE_JPEG_QUALITY, 95])" "$out/hdr-$n.tif" "$jpg"
    fi
    ins+=("$jpg")
done
