"""The bitmap writer and the small drawing grid the resource scripts share.

A script in a folder below this one imports it after putting this folder on sys.path.
"""
import struct


def write_bmp(path, rows, palette=None):
    """Writes rows of pixels, top to bottom, as a bottom-up BMP with rows padded to 4 bytes:
    (r, g, b) tuples as 24 bits, or without a palette; indices into a 16-entry palette of
    (r, g, b) as 4 bits."""
    height, width = len(rows), len(rows[0])
    if palette is None:
        bits, table, colours = 24, b'', 0
    else:
        bits, colours = 4, len(palette)
        table = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in palette)
    stride = (width * bits + 31) // 32 * 4
    data = bytearray()
    for y in range(height - 1, -1, -1):
        line = bytearray()
        if palette is None:
            for r, g, b in rows[y]:
                line += bytes((b, g, r))
        else:
            line = bytearray((width + 1) // 2)
            for x, v in enumerate(rows[y]):
                line[x // 2] |= v << 4 if x % 2 == 0 else v
        data += line + b'\0' * (stride - len(line))
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, 0, len(data), 2835, 2835,
                       colours, colours)
    offset = 14 + len(info) + len(table)
    head = struct.pack('<2sIHHI', b'BM', offset + len(data), 0, 0, offset)
    with open(path, 'wb') as f:
        f.write(head + info + table + data)


class Canvas:
    """A width x height grid of pixels, top row first; drawing outside it is dropped."""

    def __init__(self, width, height, back):
        self.width, self.height = width, height
        self.px = [[back] * width for _ in range(height)]

    def inside(self, x, y):
        return 0 <= x < self.width and 0 <= y < self.height

    def put(self, x, y, c):
        if self.inside(x, y):
            self.px[y][x] = c

    def hline(self, x0, x1, y, c):
        for x in range(x0, x1 + 1):
            self.put(x, y, c)

    def vline(self, x, y0, y1, c):
        for y in range(y0, y1 + 1):
            self.put(x, y, c)

    def rect(self, x0, y0, x1, y1, c, fill=None):
        """The outline over [x0, x1] x [y0, y1], edges included; fill inside it when given."""
        if fill is not None:
            for y in range(y0 + 1, y1):
                self.hline(x0 + 1, x1 - 1, y, fill)
        self.hline(x0, x1, y0, c)
        self.hline(x0, x1, y1, c)
        self.vline(x0, y0, y1, c)
        self.vline(x1, y0, y1, c)


def write_toolbar_layout(path, width, height, ids):
    """A toolbar layout (resource type 241): version 1, the button image size, the item count,
    then each item's command id, 0 for a separator."""
    with open(path, 'wb') as f:
        f.write(struct.pack('<%dH' % (4 + len(ids)), 1, width, height, len(ids), *ids))
