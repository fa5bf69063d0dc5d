#!/usr/bin/env python3
"""Writes assets/terrain/Drive.png: the Drive test scene's ground, a 16-bit greyscale heightmap.

129 x 129 samples over 300 x 300 m (the scene gives sizeX, sizeZ and heightScale 24 m): a flat
start pad in the middle, rolling hills round it that rise towards a steep rim at the edges, and
a round dip to the south-east that the scene fills with water.
"""
import math
import pathlib
import struct
import zlib

SIZE = 129
EXTENT = 300.0
HEIGHT_SCALE = 24.0


def height(x, z):
    cx, cz = x - 150.0, z - 150.0
    r = math.hypot(cx, cz)
    hills = 2.2 * math.sin(x * 0.045) * math.cos(z * 0.038) + 1.4 * math.sin((x + z) * 0.021 + 1.3)
    # Rising towards the edges, then a steep rim: the map is a bowl nothing drives out of.
    rise = max(0.0, r - 70.0) * 0.09 + max(0.0, r - 115.0) ** 2 * 0.02
    h = 6.0 + hills + rise
    pad = max(0.0, min(1.0, (r - 32.0) / 20.0))  # flat ground of 32 m round the start
    h = 6.0 + (h - 6.0) * pad
    dip = math.hypot(x - 215.0, z - 95.0)  # the pond
    if dip < 34.0:
        h -= 5.5 * (0.5 + 0.5 * math.cos(math.pi * dip / 34.0))
    return max(0.0, min(HEIGHT_SCALE, h))


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def main():
    rows = bytearray()
    for row in range(SIZE):
        rows.append(0)
        for col in range(SIZE):
            x, z = col * EXTENT / (SIZE - 1), row * EXTENT / (SIZE - 1)
            rows += struct.pack(">H", round(height(x, z) / HEIGHT_SCALE * 65535))
    png = b"\x89PNG\r\n\x1a\n"
    png += png_chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 16, 0, 0, 0, 0))
    png += png_chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += png_chunk(b"IEND", b"")
    out = pathlib.Path(__file__).resolve().parent.parent / "assets" / "terrain" / "Drive.png"
    out.write_bytes(png)
    print(f"wrote {out} ({len(png)} bytes)")


if __name__ == "__main__":
    main()
