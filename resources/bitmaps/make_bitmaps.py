#!/usr/bin/env python3
"""Writes the ghost editor's 16 x 16 tool and zoom pictograms as 24-bit bitmaps.

'#' dark grey, '.' white, 'o' orange, anything else magenta (the transparent colour).
Run from this folder; the .bmp files are committed beside it.
"""
import struct

COLOURS = {"#": (40, 40, 40), ".": (235, 235, 235), "o": (240, 150, 40)}
MAGENTA = (255, 0, 255)

BRUSH = [
    "            ##  ",
    "           #..# ",
    "          #..#  ",
    "         #..#   ",
    "        #..#    ",
    "       #..#     ",
    "      #..#      ",
    "     ####       ",
    "    #oo#        ",
    "   #ooo#        ",
    "  #ooo#         ",
    "  #oo#          ",
    " #oo#           ",
    " #o#            ",
    " ##             ",
    "                ",
]
ERASER = [
    "                ",
    "                ",
    "       ######## ",
    "      #......## ",
    "     #......#.# ",
    "    #......#..# ",
    "   #oooo..#..#  ",
    "  #oooo#.#..#   ",
    " #oooo#..#.#    ",
    " #ooo#....##    ",
    " #oo#.....#     ",
    " #o#.....#      ",
    " ########       ",
    "                ",
    "                ",
    "                ",
]
HAND = [
    "       ##       ",
    "   ## #..###    ",
    "  #..##..#..#   ",
    "  #..##..#..# # ",
    "   #..#..#..##.#",
    "   #..#..#..#..#",
    " ## #.......#..#",
    "#..##..........#",
    "#...#.........# ",
    " #............# ",
    "  #...........# ",
    "  #..........#  ",
    "   #.........#  ",
    "    #.......#   ",
    "    #.......#   ",
    "    #########   ",
]

def magnifier(sign):
    rows = [[" "] * 16 for _ in range(16)]
    for y in range(16):
        for x in range(16):
            d = ((x - 6) ** 2 + (y - 6) ** 2) ** 0.5
            if 4.2 <= d < 5.6:
                rows[y][x] = "#"
            elif d < 4.2:
                rows[y][x] = "."
    for i in range(4):
        for w in (0, 1):
            rows[10 + i + w][10 + i] = "#"
            rows[10 + i][10 + i + w] = "#"
    for i in range(4, 9):
        rows[6][i] = "#"
        if sign == "+":
            rows[i][6] = "#"
    return ["".join(r) for r in rows]

def write(name, picture):
    rows = [r.ljust(16)[:16] for r in picture]
    data = bytearray()
    for row in reversed(rows):  # bottom-up
        for c in row:
            r, g, b = COLOURS.get(c, MAGENTA)
            data += bytes((b, g, r))
    header = struct.pack("<IiiHHIIiiII", 40, 16, 16, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(name, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", 14 + len(header) + len(data), 0, 0, 54))
        f.write(header + data)

write("tool_paint.bmp", BRUSH)
write("tool_erase.bmp", ERASER)
write("tool_pan.bmp", HAND)
write("zoom_in.bmp", magnifier("+"))
write("zoom_out.bmp", magnifier("-"))
