#!/usr/bin/env python3
"""Draws the application icon (a play mark over a dusk-sky gradient) and writes
resources/zephyrdesk.ico with 16, 24, 32, 48 and 256 pixel images (32-bit BMP entries)."""
import struct
import sys


def pixel(size, x, y):
    # Rounded square with a vertical gradient and a white play triangle.
    s = size
    fx, fy = (x + 0.5) / s, (y + 0.5) / s
    r = 0.18
    cx = min(max(fx, r), 1 - r)
    cy = min(max(fy, r), 1 - r)
    d = ((fx - cx) ** 2 + (fy - cy) ** 2) ** 0.5
    edge = 0.5 / s
    alpha = max(0.0, min(1.0, (r - d) / edge + 0.5)) if d > r - edge else 1.0
    if alpha <= 0:
        return (0, 0, 0, 0)
    top, bottom = (40, 110, 220), (150, 60, 190)
    col = [int(top[i] + (bottom[i] - top[i]) * fy) for i in range(3)]
    # play triangle: points (0.38,0.28) (0.38,0.72) (0.74,0.5)
    if 0.38 <= fx <= 0.74:
        half = 0.22 * (0.74 - fx) / 0.36
        if abs(fy - 0.5) <= half:
            col = [255, 255, 255]
    return (col[2], col[1], col[0], int(alpha * 255))


def bmp_entry(size):
    rows = []
    for y in range(size - 1, -1, -1):
        rows.append(b"".join(struct.pack("BBBB", *pixel(size, x, y)) for x in range(size)))
    mask_row = ((size + 31) // 32) * 4
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    return header + b"".join(rows) + b"\0" * (mask_row * size)


def main(path):
    sizes = [16, 24, 32, 48, 256]
    images = [bmp_entry(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, img in zip(sizes, images):
        out += struct.pack("<BBBBHHII", s % 256, s % 256, 0, 0, 1, 32, len(img), offset)
        offset += len(img)
    with open(path, "wb") as f:
        f.write(out + b"".join(images))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "resources/zephyrdesk.ico")
