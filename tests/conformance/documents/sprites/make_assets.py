#!/usr/bin/env python3
"""Writes the pictures and sheets of the sprite scenes (run once; the outputs are committed)."""
import json
import struct
import zlib

T = (0, 0, 0, 0)
RED, GREEN, BLUE, YELLOW = (255, 0, 0, 255), (0, 255, 0, 255), (0, 0, 255, 255), (255, 255, 0, 255)
CYAN, MAGENTA, WHITE, ORANGE = (0, 255, 255, 255), (255, 0, 255, 255), (255, 255, 255, 255), (255, 128, 0, 255)


def png(name, width, height, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(name, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


# One picture in three resolutions; each variant has its own colour so a screenshot shows the choice.
for suffix, scale, colour in (("-sd", 1, RED), ("-hd", 2, GREEN), ("-hd2", 4, BLUE)):
    png("pic%s.png" % suffix, 20 * scale, 10 * scale, lambda x, y, c=colour: c)

# A grid sheet: row 0 red, green, blue, yellow; row 1 cyan, magenta, white, orange (10 x 10 frames).
grid = [[RED, GREEN, BLUE, YELLOW], [CYAN, MAGENTA, WHITE, ORANGE]]
png("strip.png", 40, 20, lambda x, y: grid[y // 10][x // 10])

# A packed sheet (-hd: drawn at factor 0.5): "plain" 20 x 20 (top half red, bottom half blue),
# "turned" stored rotated clockwise (upright 20 x 10: top half green, bottom half magenta) and
# "trimmed" (untrimmed 20 x 20, kept 10 x 12 yellow at (4, 2)).
def pack(x, y):
    if x < 20:
        return RED if y < 10 else BLUE
    if x < 30:
        return (GREEN if x >= 25 else MAGENTA) if y < 20 else T
    if x < 40:
        return YELLOW if y < 12 else T
    return T


png("pack-hd.png", 40, 20, pack)
frames = {
    "plain.png": {"frame": {"x": 0, "y": 0, "w": 20, "h": 20}, "rotated": False, "trimmed": False,
                  "spriteSourceSize": {"x": 0, "y": 0, "w": 20, "h": 20}, "sourceSize": {"w": 20, "h": 20}},
    "turned.png": {"frame": {"x": 20, "y": 0, "w": 20, "h": 10}, "rotated": True, "trimmed": False,
                   "spriteSourceSize": {"x": 0, "y": 0, "w": 20, "h": 10}, "sourceSize": {"w": 20, "h": 10}},
    "trimmed.png": {"frame": {"x": 30, "y": 0, "w": 10, "h": 12}, "rotated": False, "trimmed": True,
                    "spriteSourceSize": {"x": 4, "y": 2, "w": 10, "h": 12}, "sourceSize": {"w": 20, "h": 20}},
}
with open("pack-hd.json", "w") as f:
    json.dump({"frames": frames, "meta": {"image": "pack-hd.png", "format": "RGBA8888", "size": {"w": 40, "h": 20}}},
              f, indent=1, sort_keys=True)

# Backgrounds for parallax scrolling. Horizontal: two 160 x 60 bands (dark blue | dark green, and
# dark cyan | grey), each with a white column at x 0..3, so that a seam or a gap between copies shows.
# Vertical: 160 x 120, dark red above dark yellow, with a white row at y 0..3.
png("band-sd.png", 160, 60, lambda x, y: WHITE if x < 4 else ((0, 0, 128, 255) if x < 80 else (0, 128, 0, 255)))
png("band-hd.png", 320, 120, lambda x, y: WHITE if x < 8 else ((0, 0, 128, 255) if x < 160 else (0, 128, 0, 255)))
png("band2-sd.png", 160, 60, lambda x, y: WHITE if x < 4 else ((0, 128, 128, 255) if x < 80 else (96, 96, 96, 255)))
png("column-sd.png", 160, 120, lambda x, y: WHITE if y < 4 else ((128, 0, 0, 255) if y < 60 else (128, 128, 0, 255)))

# A texture for polygons: 16 x 8, a 2-pixel checker of orange and cyan.
png("tiles.png", 16, 8, lambda x, y: ORANGE if (x // 4 + y // 4) % 2 == 0 else CYAN)

# A particle: 8 x 8, white, its corners transparent.
png("dot.png", 8, 8, lambda x, y: T if (x in (0, 7) and y in (0, 7)) else WHITE)
