#!/usr/bin/env python3
"""Draws the control panel's two pictures and writes them as PNG files:
resources/volume_key.png (32 x 32: a speaker with two sound waves, light on transparent)
and resources/volume_box.png (48 x 48: the volume box's dark background, a soft
vertical gradient with a faint inner glow at the top)."""
import math
import struct
import sys
import zlib

SAMPLES = 4  # per axis, for smooth edges


def png(path, size, pixel):
    rows = []
    for y in range(size):
        row = bytearray([0])  # filter: none
        for x in range(size):
            row += bytes(pixel(x, y))
        rows.append(bytes(row))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
                + chunk(b"IEND", b""))


def in_speaker(u, v):
    # u, v in 0..1. Body: a small rectangle; cone: a trapezoid widening to the right.
    if 0.16 <= u <= 0.34 and 0.38 <= v <= 0.62:
        return True
    if 0.34 <= u <= 0.56:
        half = 0.12 + (u - 0.34) / 0.22 * 0.22
        return abs(v - 0.5) <= half
    return False


def in_waves(u, v):
    r = math.hypot(u - 0.50, v - 0.5)
    angle = abs(math.atan2(v - 0.5, u - 0.50))
    if u <= 0.58 or angle > math.radians(50):
        return False
    return 0.17 <= r <= 0.225 or 0.29 <= r <= 0.345


def volume_key(x, y, size=32):
    hits = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            u = (x + (sx + 0.5) / SAMPLES) / size
            v = (y + (sy + 0.5) / SAMPLES) / size
            hits += in_speaker(u, v) or in_waves(u, v)
    alpha = round(255 * hits / SAMPLES ** 2)
    return (232, 238, 248, alpha)


def volume_box(x, y, size=48):
    t = y / (size - 1)
    top, bottom = (40, 56, 86), (18, 24, 38)
    colour = [round(top[i] + (bottom[i] - top[i]) * t) for i in range(3)]
    glow = max(0.0, 1.0 - math.hypot((x - size / 2) / (size / 2), y / (size / 3)))
    colour = [min(255, round(c + 24 * glow)) for c in colour]
    return (*colour, 255)


def main(folder):
    png(folder + "/volume_key.png", 32, volume_key)
    png(folder + "/volume_box.png", 48, volume_box)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "resources")
