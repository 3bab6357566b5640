# Sourced, or run: renders the hdr scene's -2, 0 and +2 EV bracket at W x H (default 16
# megapixels, 4928 x 3264) as JPEGs whose scene is moved by known shifts, with the exposure
# bias in EXIF so that the program reads their EV: $out/shift-{m2,0,p2}.jpg, written once.
# The alignment offsets that bring them onto the 0 EV exposure: -2 EV (-3, +4), +2 EV (+5, -7).
W=${BRACKET_W:-4928}
H=${BRACKET_H:-3264}
out=bench/out/${W}x${H}-shifted
mkdir -p "$out"
/usr/bin/python3 -c "import cv2" 2>/dev/null || apt-get install -y -q python3-opencv >/dev/null
if [ ! -s "$out/shift-p2.jpg" ]; then
    PYTHONPATH=bench/lib PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 -c \
        "import sys, exposures; exposures.write_shifted_jpeg_bracket(sys.argv[1], \
int(sys.argv[2]), int(sys.argv[3]), {'m2': (-3, 4), '0': (0, 0), 'p2': (5, -7)})" \
        "$out" "$W" "$H"
    exiftool -q -overwrite_original -ExposureCompensation=-2 -Model="Bench Bracket" "$out/shift-m2.jpg"
    exiftool -q -overwrite_original -ExposureCompensation=0 -Model="Bench Bracket" "$out/shift-0.jpg"
    exiftool -q -overwrite_original -ExposureCompensation=2 -Model="Bench Bracket" "$out/shift-p2.jpg"
fi
