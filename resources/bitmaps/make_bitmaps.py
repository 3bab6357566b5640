#!/usr/bin/env python3
"""Writes the ghost editor's 16 x 16 tool and zoom pictograms as 24-bit bitmaps.

'#' dark grey, '.' white, 'o' orange, anything else magenta (the transparent colour).
Run from this folder; the .bmp files are committed beside it.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from bitmap_files import write_bmp  # noqa: E402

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
    write_bmp(name, [[COLOURS.get(c, MAGENTA) for c in row] for row in rows])

write("tool_paint.bmp", BRUSH)
write("tool_erase.bmp", ERASER)
write("tool_pan.bmp", HAND)
write("zoom_in.bmp", magnifier("+"))
write("zoom_out.bmp", magnifier("-"))
