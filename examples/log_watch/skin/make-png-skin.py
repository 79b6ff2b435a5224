#!/usr/bin/env python3
"""Writes the default skin as PNG files with straight alpha, as an image
editor saves them: the bar's three images and the panel pictures.

Usage: make-png-skin.py DEFAULT_SKIN_DIR OUT_DIR

The default skin's 32-bit BMPs hold premultiplied pixels; they are divided
back to straight alpha here. Its icons hold straight alpha already.
"""
import struct
import sys
import zlib
from pathlib import Path


def png(path, width, height, rows):
    """rows: top-down lists of (r, g, b, a)."""
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                     chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def dib_pixels(data, offset, width, height, bits, premultiplied):
    """Bottom-up BGR or BGRA rows at offset, as top-down (r, g, b, a) rows."""
    step = bits // 8
    stride = (width * step + 3) & ~3
    rows = []
    for y in range(height):
        start = offset + (height - 1 - y) * stride
        row = []
        for x in range(width):
            b, g, r = data[start + x * step:start + x * step + 3]
            a = data[start + x * step + 3] if step == 4 else 255
            if premultiplied:
                r, g, b = ((c * 255 + a // 2) // a if a else 0 for c in (r, g, b))
                r, g, b = (min(c, 255) for c in (r, g, b))
            row.append((r, g, b, a))
        rows.append(row)
    return rows


def bmp_to_png(source, target):
    data = source.read_bytes()
    pixels_at, = struct.unpack_from("<I", data, 10)
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    png(target, width, height, dib_pixels(data, pixels_at, width, height, bits, bits == 32))


def ico_to_png(source, target):
    data = source.read_bytes()
    _, _, count = struct.unpack_from("<HHH", data, 0)
    # The largest image of the icon.
    entries = [struct.unpack_from("<BBBBHHII", data, 6 + 16 * i) for i in range(count)]
    entry = max(entries, key=lambda e: (e[0] or 256) * (e[1] or 256))
    offset = entry[7]
    _, width, height2, _, bits = struct.unpack_from("<IiiHH", data, offset)
    if bits != 32:
        sys.exit(f"{source}: only 32-bit icons are converted")
    header_size, = struct.unpack_from("<I", data, offset)
    height = height2 // 2
    png(target, width, height, dib_pixels(data, offset + header_size, width, height, 32, False))


def main():
    source, out = Path(sys.argv[1]), Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    for name in ("MainBitmap", "SeparatorBitmap", "GripBitmap"):
        bmp_to_png(source / f"{name}.bmp", out / f"{name}.png")
    for name in ("Panel0Picture", "Panel1Picture", "Panel3Picture"):
        ico_to_png(source / f"{name}.ico", out / f"{name}.png")


main()
