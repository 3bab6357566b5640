#!/usr/bin/env python3
"""Draws the browser's pictures: the bitmaps and cursor of the resource script and the icon
files read from the program folder. Run from this folder; the outputs are committed."""
import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from bitmap_files import write_bmp  # noqa: E402


def png(path, w, h, pixel):
    """pixel(x, y) -> (r, g, b, a)"""
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        for x in range(w):
            raw.extend(pixel(x, y))
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
    data += chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b'')
    open(path, 'wb').write(data)


def bmp24(path, w, h, pixel):
    """pixel(x, y) -> (r, g, b)"""
    write_bmp(path, [[pixel(x, y) for x in range(w)] for y in range(h)])


def bmp8(path, w, h, pixel):
    """pixel(x, y) -> grey 0..255, with a grey palette"""
    row = (w + 3) & ~3
    body = bytearray()
    for y in range(h - 1, -1, -1):
        line = bytearray(pixel(x, y) for x in range(w))
        line.extend(b'\0' * (row - len(line)))
        body.extend(line)
    palette = b''.join(bytes((i, i, i, 0)) for i in range(256))
    offset = 54 + len(palette)
    header = struct.pack('<2sIHHI', b'BM', offset + len(body), 0, 0, offset)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 8, 0, len(body), 2835, 2835, 256, 0)
    open(path, 'wb').write(header + info + palette + body)


def star(cx, cy, r, x, y):
    """inside a five-pointed star"""
    ang = math.atan2(x - cx, cy - y)
    d = math.hypot(x - cx, y - cy)
    k = (ang % (2 * math.pi / 5)) / (2 * math.pi / 5)
    edge = r * (0.45 + 0.55 * abs(1 - 2 * k) ** 1.6)
    return d <= edge


def folder(w, h, tint, up):
    def px(x, y):
        tab = y < h * 0.2 and x < w * 0.45 and y >= h * 0.06
        body = h * 0.18 <= y < h * 0.94 and w * 0.04 <= x < w * 0.96
        if not (tab or body):
            return (132, 138, 150, 255)   # the folder cell's fill: the icons are drawn opaque
        shade = 1 - 0.35 * y / h
        r, g, b = (int(c * shade) for c in tint)
        if up:
            # an arrow pointing up in the middle
            cx, top = w / 2, h * 0.32
            dx, dy = abs(x - cx), y - top
            if (0 <= dy < h * 0.22 and dx <= dy) or (h * 0.22 <= dy < h * 0.52 and dx <= w * 0.07):
                return (250, 250, 250, 255)
        edge = x < w * 0.05 or x >= w * 0.95 or y >= h * 0.93 or (tab and y < h * 0.08)
        return (r // 2, g // 2, b // 2, 255) if edge else (r, g, b, 255)
    return px


# Star icons, 16 x 16, drawn opaque on the middle of the tab gradient: a gold star, and a pale
# one for a folder that is not a favourite yet.
TAB = (118, 161, 213, 255)
png('star1.cme', 16, 16, lambda x, y: (255, 206, 64, 255) if star(7.5, 8.5, 7.5, x + .5, y + .5) else TAB)
png('star2.cme', 16, 16, lambda x, y: ((250, 250, 250, 255) if star(7.5, 8.5, 4.5, x + .5, y + .5) else (150, 160, 180, 255))
    if star(7.5, 8.5, 7.5, x + .5, y + .5) else TAB)
# Loading animation: 12 frames of 24 x 24, a ring of dots with one bright dot moving round.
def loading(x, y):
    f, lx = divmod(x, 24)
    for i in range(12):
        a = 2 * math.pi * i / 12
        cx, cy = 12 + 8 * math.sin(a), 12 - 8 * math.cos(a)
        if math.hypot(lx + .5 - cx, y + .5 - cy) <= 2.2:
            lit = (i - f) % 12
            v = 240 - lit * 15
            return (v, v, min(255, v + 15), 255)
    return (16, 16, 16, 255)
png('loading.png', 288, 24, loading)
# Check overlay: white where the check mark is (the tint weight), black elsewhere, 150 x 110.
def check(x, y):
    u, v = x / 150, y / 110
    on = abs(v - (0.55 + (u - 0.3) * 0.9)) < 0.07 and 0.3 <= u <= 0.45 or \
         abs(v - (0.685 - (u - 0.45) * 1.1)) < 0.07 and 0.45 <= u <= 0.75
    return (255, 255, 255, 255) if on else (96, 96, 96, 255)
png('checkbox.png', 150, 110, check)
png('folder_b.cme', 96, 72, folder(96, 72, (236, 196, 96), False))
png('folder_c.cme', 96, 72, folder(96, 72, (176, 196, 226), True))

# Bitmap 124: the close button's image list, one 16-pixel cross on magenta.
bmp24('browser_close.bmp', 16, 16,
      lambda x, y: (230, 230, 230) if 3 <= x <= 12 and 3 <= y <= 12 and (abs(x - y) <= 1 or abs(x + y - 15) <= 1)
      else (255, 0, 255))
# Bitmap 283: path-bar icons 20 x 11 each: drive, folder, favourite folder, special folder.
def path_icons(x, y):
    i, lx = divmod(x, 20)
    bg = (255, 0, 255)
    if i == 0:
        if 2 <= lx <= 17 and 3 <= y <= 9:
            return (90, 200, 90) if (lx, y) in ((14, 6), (15, 6)) else (60, 64, 76) if y in (3, 9) or lx in (2, 17) else (170, 174, 186)
        return bg
    if i in (1, 2):
        if (2 <= lx <= 8 and 1 <= y <= 2) or (2 <= lx <= 17 and 2 <= y <= 9):
            if i == 2 and star(14.5, 5.5, 5.2, lx + .5, y + .5):
                return (255, 206, 64)
            return (150, 110, 30) if y == 9 or lx in (2, 17) else (236, 196, 96)
        return bg
    if i == 3:
        if 3 <= lx <= 16 and 1 <= y <= 9:
            return (40, 60, 110) if y in (1, 9) or lx in (3, 16) else (120, 170, 230)
        return bg
    return bg
bmp24('path_icons.bmp', 80, 11, path_icons)
# Bitmap 287: still loading icon, 32 x 29 grey levels (a clock face).
def clock(x, y):
    d = math.hypot(x - 15.5, y - 14)
    if 11 <= d <= 13:
        return 220
    if d < 11 and ((abs(x - 15.5) < 1.2 and 5 <= y <= 14) or (abs(y - 14) < 1.2 and 15 <= x <= 22)):
        return 240
    return 40
bmp8('loading_still.bmp', 32, 29, clock)
# Bitmap 354: layer icons 18 x 11 each, grey on white: an eye and a blend square.
def layer_icons(x, y):
    i, lx = divmod(x, 18)
    if i == 0:
        d = math.hypot((lx - 8.5) / 7.5, (y - 5) / 4.2)
        if d <= 1 and (d > 0.8 or math.hypot(lx - 8.5, y - 5) <= 2.2):
            return (64, 64, 64)
    if i == 1 and 3 <= lx <= 13 and 0 <= y <= 10:
        if lx in (3, 13) or y in (0, 10) or (lx - 3) + (10 - y) >= 10:
            return (64, 64, 64)
    return (255, 255, 255)
bmp24('layer_icons.bmp', 80, 11, layer_icons)
