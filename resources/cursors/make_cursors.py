#!/usr/bin/env python3
"""Writes the toolkit's cursors (32 x 32, two colours) from the pictures below.

'#' black, '.' white, anything else transparent; 'H' marks the hot spot (drawn black).
Run from this folder; the .cur files are committed beside it.
"""
import struct

ARROW = [
    "H",
    "##",
    "#.#",
    "#..#",
    "#...#",
    "#....#",
    "#.....#",
    "#......#",
    "#.......#",
    "#........#",
    "#.....#####",
    "#..#..#",
    "#.# #..#",
    "##  #..#",
    "#    #..#",
    "     #..#",
    "      ##",
]

def arrow_with(badge):
    rows = [r.ljust(32) for r in ARROW] + [" " * 32] * (32 - len(ARROW))
    rows = [list(r) for r in rows]
    for dy, line in enumerate(badge):
        for dx, c in enumerate(line):
            if c != " ":
                rows[18 + dy][12 + dx] = c
    return ["".join(r) for r in rows]

BOX_PLUS = [
    "###########",
    "#.........#",
    "#....#....#",
    "#....#....#",
    "#..#####..#",
    "#....#....#",
    "#....#....#",
    "#.........#",
    "###########",
]
BOX = [
    "###########",
    "#.........#",
    "#.........#",
    "#.........#",
    "#.........#",
    "#.........#",
    "#.........#",
    "#.........#",
    "###########",
]

def no_entry():
    rows = []
    for y in range(32):
        line = ""
        for x in range(32):
            dx, dy = x - 15.5, y - 15.5
            r = (dx * dx + dy * dy) ** 0.5
            on_slash = abs(dx - dy) < 2.2 and r < 11
            if 9 <= r < 12 or on_slash:
                line += "#"
            elif r < 9:
                line += "."
            else:
                line += " "
        rows.append(line)
    return rows

HAND = [
    "      ##",
    "     #..#",
    "     #..#",
    "     #..#",
    "     #..#",
    "     #..###",
    "     #..#..###",
    "     #..#..#..##",
    "  ## #..#..#..#.#",
    " #..##........#.#",
    " #...#..........#",
    "  #..#..........#",
    "   #............#",
    "   #............#",
    "    #..........#",
    "    #..........#",
    "     #........#",
    "     #........#",
    "     ##########",
]

def four_way():
    rows = [[" "] * 32 for _ in range(32)]
    c = 15
    for i in range(-10, 11):
        for w in (-1, 0, 1):
            rows[c + w][c + i] = "#"
            rows[c + i][c + w] = "#"
    for k in range(5):
        for j in range(-k, k + 1):
            rows[c - 12 + k][c + j] = "#"
            rows[c + 12 - k][c + j] = "#"
            rows[c + j][c - 12 + k] = "#"
            rows[c + j][c + 12 - k] = "#"
    rows[c][c] = "H"
    return ["".join(r) for r in rows]

def splitter(horizontal_move):
    rows = [[" "] * 32 for _ in range(32)]
    c = 15
    # Two bars across the drag direction, arrows along it.
    for i in range(-9, 10):
        for bar in (-2, 2):
            if horizontal_move:
                rows[c + i][c + bar] = "#"
            else:
                rows[c + bar][c + i] = "#"
    for i in range(-11, 12):
        if abs(i) > 2:
            if horizontal_move:
                rows[c][c + i] = "#"
            else:
                rows[c + i][c] = "#"
    for k in range(5):
        for j in range(-k, k + 1):
            if horizontal_move:
                rows[c + j][c - 12 + k] = "#"
                rows[c + j][c + 12 - k] = "#"
            else:
                rows[c - 12 + k][c + j] = "#"
                rows[c + 12 - k][c + j] = "#"
    rows[c][c] = "H"
    return ["".join(r) for r in rows]

def write(name, picture):
    picture = [r.ljust(32)[:32] for r in picture] + [" " * 32] * (32 - len(picture))
    hot = (15, 15)
    for y, r in enumerate(picture):
        if "H" in r:
            hot = (r.index("H"), y)
    xor = bytearray()
    mask = bytearray()
    for row in reversed(picture):   # bottom-up
        xbits = mbits = 0
        for x, c in enumerate(row):
            bit = 1 << (31 - x)
            if c == ".":
                xbits |= bit
            elif c not in "#H":
                mbits |= bit
        xor += struct.pack(">I", xbits)
        mask += struct.pack(">I", mbits)
    header = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 1, 0, len(xor) + len(mask), 0, 0, 2, 0)
    palette = struct.pack("<II", 0x000000, 0xFFFFFF)
    image = header + palette + bytes(xor) + bytes(mask)
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", 32, 32, 2, 0, hot[0], hot[1], len(image), 6 + 16)
    with open(name, "wb") as f:
        f.write(directory + entry + image)

write("drag_copy.cur", arrow_with(BOX_PLUS))
write("drag_move.cur", arrow_with(BOX))
write("drag_none.cur", no_entry())
write("hand.cur", [r.replace("      ##", "      #H", 1) if i == 0 else r for i, r in enumerate(HAND)])
write("move.cur", four_way())
write("split_h.cur", splitter(True))
write("split_v.cur", splitter(False))

# The editors' cursors: a closed hand (panning), a brush (painting a mask), an eraser.
CLOSED_HAND = [
    "",
    "",
    "",
    "",
    "",
    "",
    "      ## ## ##",
    "     #..#..#..##",
    "     #........#.#",
    "   ###..........#",
    "  #..#....H.....#",
    "  #.............#",
    "   #............#",
    "   #............#",
    "    #..........#",
    "    #..........#",
    "     #........#",
    "     #........#",
    "     ##########",
]

def brush():
    rows = [[" "] * 32 for _ in range(32)]
    # A handle from the top right down to a round tip at the bottom left.
    for i in range(4, 20):
        for w in (-1, 0, 1):
            rows[27 - i][4 + i + w] = "#" if abs(w) == 1 else "."
    for y in range(32):
        for x in range(32):
            dx, dy = x - 5, y - 26
            r = (dx * dx + dy * dy) ** 0.5
            if r < 3.2:
                rows[y][x] = "."
            elif r < 4.4 and rows[y][x] == " ":
                rows[y][x] = "#"
    rows[26][5] = "H"
    return ["".join(r) for r in rows]

def eraser():
    rows = [[" "] * 32 for _ in range(32)]
    # A slanted block: the body white, its outline black, the rubbing edge at the bottom left.
    for y in range(10, 27):
        left, right = 4 + (26 - y) // 2, 20 + (26 - y) // 2
        for x in range(left, right + 1):
            edge = x in (left, right) or y in (10, 26)
            rows[y][x] = "#" if edge or x == left + 5 else "."
    rows[26][9] = "H"
    return ["".join(r) for r in rows]

write("closed_hand.cur", CLOSED_HAND)
write("brush.cur", brush())
write("eraser.cur", eraser())
