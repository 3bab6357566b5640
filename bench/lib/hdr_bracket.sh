# Sourced by the bench/<topic>.sh scripts that work on the hdr scene: sets W, H and out and
# renders the scene's -2, 0 and +2 EV bracket into $out/hdr-* once. A topic may ask for another
# size by setting BRACKET_W and BRACKET_H first; that bracket gets a folder of its own.
W=${BRACKET_W:-5472}
H=${BRACKET_H:-3648}
out=bench/out
if [ "$W" != 5472 ] || [ "$H" != 3648 ]; then out=bench/out/${W}x${H}; fi
mkdir -p "$out"
/usr/bin/python3 -c "import cv2" 2>/dev/null || apt-get install -y -q python3-opencv >/dev/null
if [ ! -s "$out/hdr-p2.tif" ]; then
    PYTHONPATH=bench/lib PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 -c \
        "import sys, exposures; exposures.write_hdr_bracket(sys.argv[1], *map(int, sys.argv[2:]))" \
        "$out" "$W" "$H"
fi
