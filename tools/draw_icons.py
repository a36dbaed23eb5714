#!/usr/bin/python3
"""Draws the program's icon at the small sizes, pixel by pixel, where the scalable drawing
(packaging/orvanel.svg) would blur into a grey grid: an answer sheet, silver with a grey panel,
rows of white choice boxes, one ticked in red on each row. Fewer rows at smaller sizes, so that
each box and tick stays a few whole pixels.

usage: draw_icons.py OUTDIR    (writes orvanel-16.png ... orvanel-48.png)
"""

import os
import struct
import sys
import zlib

COLOURS = {
    "outline": (64, 64, 64, 255),
    "silver": (192, 192, 192, 255),
    "grey": (128, 128, 128, 255),
    "box": (32, 32, 32, 255),
    "white": (255, 255, 255, 255),
    "red": (224, 0, 0, 255),
}

# size: (rows, boxes a row, box size, gap between boxes, tick stroke)
LAYOUT = {16: (2, 2, 5, 1, 2), 22: (2, 2, 7, 2, 2), 24: (2, 2, 7, 2, 2),
          32: (3, 3, 7, 2, 2), 48: (4, 4, 7, 3, 2)}


def draw(size):
    px = [[(0, 0, 0, 0)] * size for _ in range(size)]

    def rect(x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                px[y][x] = COLOURS[colour]

    rows, per_row, box, gap, stroke = LAYOUT[size]
    side = 1 if size < 32 else 2  # transparent margin left and right
    rect(side, 0, size - 1 - side, size - 1, "outline")
    rect(side + 1, 1, size - 2 - side, size - 2, "silver")
    # The grey panel, just large enough for the boxes with one pixel of grey around them.
    width = per_row * box + (per_row - 1) * gap + 2
    height = rows * box + (rows - 1) * gap + 2
    left = (size - width) // 2
    top = (size - height) // 2
    rect(left, top, left + width - 1, top + height - 1, "grey")
    for r in range(rows):
        for c in range(per_row):
            x = left + 1 + c * (box + gap)
            y = top + 1 + r * (box + gap)
            rect(x, y, x + box - 1, y + box - 1, "box")
            rect(x + 1, y + 1, x + box - 2, y + box - 2, "white")
            if c == r % per_row:  # this row's answer: a tick that reaches over the box
                tick(px, x, y, box, stroke)
    return px


def tick(px, x, y, box, stroke):
    """A check mark over the box: down to the lower middle, then up past the top right."""
    red = COLOURS["red"]
    points = []
    mid = box // 2 - 1
    for i in range(mid + 1):  # the short stroke, down and right
        points.append((x + 1 + i, y + box // 2 + i - 1))
    for i in range(box):  # the long stroke, up and right
        points.append((x + 1 + mid + i, y + box // 2 + mid - 1 - i))
    size = len(px)
    for (cx, cy) in points:
        for dx in range(stroke):
            for dy in range(stroke):
                if 0 <= cx + dx < size and 0 <= cy + dy < size:
                    px[cy + dy][cx + dx] = red


def png(px):
    size = len(px)
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in px)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">2I5B", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    out = sys.argv[1]
    for size in LAYOUT:
        with open(os.path.join(out, f"orvanel-{size}.png"), "wb") as f:
            f.write(png(draw(size)))


if __name__ == "__main__":
    main()
