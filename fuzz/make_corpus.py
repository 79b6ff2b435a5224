#!/usr/bin/env python3
"""Writes the fuzz targets' seed inputs into fuzz/corpus/<target>/.

The valid seeds are the demo's own images, taken from the stored window
definition (resources/Unit1.dfm): its three bitmaps as BMP files, its three
panel pictures as ICO files and all six as picture Data payloads, plus the
definition itself; and small hand-made run-length encoded BMP files and a
PNG file (also as a picture payload). The hostile seeds are small hand-made files that each
break one rule a reader has to check. Run it again after the art changes.
"""
import pathlib
import re
import struct
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
CORPUS = ROOT / "fuzz" / "corpus"
DEFINITION = ROOT / "resources" / "Unit1.dfm"


def data_blocks(text):
    """(property name, bytes) of every `Name.Data = { hex }` block in order."""
    for match in re.finditer(r"(\w+)\.Data = \{([0-9A-Fa-f\s]*)\}", text):
        yield match.group(1), bytes.fromhex("".join(match.group(2).split()))


def bmp(width, height, bits, compression=0, pixels=b"", palette=b"",
        offset=None, colors_used=0, header_size=40):
    info = struct.pack("<IiiHHIIiiII", header_size, width, height, 1, bits,
                       compression, len(pixels), 0, 0, colors_used, 0)
    info += b"\0" * (header_size - 40)
    start = 14 + len(info) + len(palette)
    body = info + palette + pixels
    head = struct.pack("<2sIHHI", b"BM", 14 + len(body), 0, 0,
                       start if offset is None else offset)
    return head + body


def ico(entries, images):
    """entries: (width, height, colours, bits, size or None, offset or None)."""
    out = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    for (w, h, colours, bits, size, at), image in zip(entries, images):
        out += struct.pack("<BBBBHHII", w, h, colours, 0, 1, bits,
                           len(image) if size is None else size,
                           offset if at is None else at)
        offset += len(image)
    return out + b"".join(images)


def dib(width, height, bits, pixels):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, 0,
                       0, 0, 0, 0) + pixels


PALETTE4 = bytes([0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0])

# Run-length encoded files using every escape: runs, end of row, delta,
# absolute runs (padded), end of image.
RLE_BMP = {
    "rle8-escapes.bmp": bmp(5, 3, 8, compression=1, palette=PALETTE4, colors_used=4,
                            pixels=bytes([3, 1, 0, 0, 0, 2, 1, 0, 0, 3, 1, 2, 3, 0,
                                          0, 0, 5, 2, 0, 1])),
    "rle4-escapes.bmp": bmp(5, 3, 4, compression=2, palette=PALETTE4, colors_used=4,
                            pixels=bytes([5, 0x12, 0, 0, 0, 2, 2, 0, 0, 3, 0x31, 0x20,
                                          0, 0, 4, 0x33, 0, 1])),
}

# A 3 x 1 straight-alpha PNG written by hand (the same as
# tests/support/HandMadePng.h).
SMALL_PNG = bytes.fromhex(
    "89504e470d0a1a0a0000000d49484452000000030000000108060000001be014b4"
    "000000154944415478da63f8ffffffcc1329460d0c0cff190034f30674010"
    "8f02d0000000049454e44ae426082")

def with_ihdr(png, width, height):
    """The PNG file with another size in its header (and the header's CRC)."""
    data = struct.pack(">II", width, height) + png[24:29]
    crc = zlib.crc32(b"IHDR" + data) & 0xFFFFFFFF
    return png[:16] + data + struct.pack(">I", crc) + png[33:]


HOSTILE_PNG = {
    "cut": SMALL_PNG[:45],
    "bad-crc": SMALL_PNG[:30] + bytes([SMALL_PNG[30] ^ 1]) + SMALL_PNG[31:],
    "huge-width": with_ihdr(SMALL_PNG, 0x7FFFFFFF, 1),
    "over-the-limit": with_ihdr(SMALL_PNG, 16385, 1),
    "signature-only": SMALL_PNG[:8],
}

HOSTILE_BMP = {
    "truncated-header": b"BM\x36\0\0\0\0\0\0\0\x36",
    "huge-size": bmp(16384, 16384, 32),
    "negative-width": bmp(-4, 4, 24, pixels=b"\0" * 48),
    "min-height": bmp(1, -(2**31), 32, pixels=b"\0" * 4),
    "offset-past-end": bmp(2, 2, 24, pixels=b"\0" * 16, offset=0xFFFFFF00),
    "palette-overflow": bmp(2, 2, 8, pixels=b"\0" * 8, colors_used=0xFFFFFFFF),
    "rle8-overrun": bmp(4, 2, 8, compression=1, palette=b"\0" * 1024,
                        pixels=bytes([255, 1, 0, 2, 200, 200, 0, 1])),
    "rle4-delta-out": bmp(4, 4, 4, compression=2, palette=b"\0" * 64,
                          pixels=bytes([0, 2, 250, 250, 4, 0x12, 0, 1])),
    "rle8-run-past-row": bmp(3, 2, 8, compression=1, palette=PALETTE4, colors_used=4,
                             pixels=bytes([4, 1, 0, 1])),
    "rle8-delta-past-top": bmp(3, 2, 8, compression=1, palette=PALETTE4, colors_used=4,
                               pixels=bytes([0, 2, 0, 2, 0, 1])),
    "rle8-no-end": bmp(3, 2, 8, compression=1, palette=PALETTE4, colors_used=4,
                       pixels=bytes([3, 1, 0, 0, 0, 3, 1])),
    "rle4-index-out-of-range": bmp(3, 2, 4, compression=2, palette=PALETTE4, colors_used=4,
                                   pixels=bytes([2, 0x15, 0, 1])),
    "rle8-top-down": bmp(3, -2, 8, compression=1, palette=PALETTE4, colors_used=4,
                         pixels=bytes([0, 1])),
    "rle8-size-past-end": bmp(3, 2, 8, compression=1, palette=PALETTE4, colors_used=4,
                              pixels=bytes([0, 1]))[:-2],
    "bitfields-zero-masks": bmp(1, 1, 16, compression=3, pixels=b"\0" * 16,
                                header_size=52),
    "core-1bit": b"BM" + struct.pack("<IHHI", 32, 0, 0, 32)
                 + struct.pack("<IHHHH", 12, 8, 1, 1, 1) + b"\0\0\0\xff\xff\xff" + b"\0" * 2,
    "zero-planes-bits": bmp(1, 1, 0, pixels=b"\0" * 4),
}

HOSTILE_ICO = {
    "no-entries": struct.pack("<HHH", 0, 1, 0),
    "offset-past-end": ico([(16, 16, 0, 32, 64, 0xFFFF0000)], [b"\0" * 64]),
    "size-past-end": ico([(16, 16, 0, 32, 0xFFFFFFFF, None)], [b"\0" * 64]),
    "height-not-doubled": ico([(2, 2, 0, 32, None, None)],
                              [dib(2, 2, 32, b"\0" * 16 + b"\0" * 8)]),
    "truncated-png": ico([(16, 16, 0, 32, None, None)],
                         [b"\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10"]),
    "dib-larger-than-entry": ico([(1, 1, 0, 32, None, None)],
                                 [dib(256, 512, 32, b"\0" * 8)]),
    "palette-past-end": ico([(2, 2, 0, 8, None, None)],
                            [dib(2, 4, 8, b"\0" * 4)]),
}

HOSTILE_PICTURE = {
    "empty": b"",
    "name-cut-short": b"\x07TBit",
    "bitmap-count-too-big": b"\x07TBitmap" + struct.pack("<I", 1000) + b"BM\0\0",
    "bitmap-count-zero": b"\x07TBitmap" + struct.pack("<I", 0),
    "icon-garbage": b"\x05TIcon" + b"\0\0\x01\0\x01\0" + b"\xff" * 20,
    "unknown-class": b"\x09TMetafile" + b"\x01\x02\x03",
    "no-class-name": b"\0",
}

# A menu named before it is defined, with a submenu and a bound handler.
MENU_FORM = b"""object Form1: TForm1
  object BrixStatusBar1: TBrixStatusBar
    PopupMenu = BarMenu
  end
  object BarMenu: TPopupMenu
    Alignment = paCenter
    object Item1: TMenuItem
      Caption = '&Quit'
      ShortCut = 16465
      OnClick = Timer1Timer
    end
    object More: TMenuItem
      Caption = 'More'
      object N1: TMenuItem
        Caption = '-'
      end
      object Radio1: TMenuItem
        Checked = True
        GroupIndex = 1
        RadioItem = True
      end
    end
  end
end
"""

SMALL_FORM = b"""object Form1: TForm1
  Width = 300
  Caption = 'Small'#13#10'form'
  object BrixStatusBar1: TBrixStatusBar
    Height = 22
    IconY = 3
    SizeGrip = False
    Panels = <
      item
        Text = 'a'
        Width = 40
      end
      item
        Alignment = taCenter
      end>
    Font.Style = [fsBold]
    Align = alBottom
  end
  object VProgressBar1: TVProgressBar
    Max = 100
    Position = 25
  end
  object Timer1: TTimer
    Interval = 500
    OnTimer = Timer1Timer
  end
end
"""

HOSTILE_FORM = {
    "unterminated": b"object Form1: TForm1\n  Width = 1\n",
    "unknown-property": b"object Form1: TForm1\n  Colour = clRed\nend\n",
    "unknown-class": b"object Form1: TForm1\n  object X1: TNoSuchThing\n  end\nend\n",
    "deep-nesting": b"object Form1: TForm1\n" + b"object P: TVProgressBar\n" * 400
                    + b"end\n" * 401,
    "odd-hex": b"object Form1: TForm1\n  object B: TBrixStatusBar\n"
               b"    MainBitmap.Data = {ABC}\n  end\nend\n",
    "open-collection": b"object Form1: TForm1\n  object B: TBrixStatusBar\n"
                       b"    Panels = <\n      item\n        Width = 5\n",
    "string-codes": b"object Form1: TForm1\n  Caption = 'a'#0#255'b'#99999999999\nend\n",
    "integer-overflow": b"object Form1: TForm1\n  Width = 99999999999999999999\nend\n",
    "unknown-handler": b"object Form1: TForm1\n  object T: TTimer\n"
                       b"    OnTimer = NoSuchMethod\n  end\nend\n",
    "bad-set": b"object Form1: TForm1\n  Font.Style = [fsBold, fsNope]\nend\n",
    "duplicate-names": b"object Form1: TForm1\n  object A: TTimer\n  end\n"
                       b"  object A: TTimer\n  end\nend\n",
    "wrong-field-type": b"object Form1: TForm1\n  object Timer1: TBrixStatusBar\n  end\nend\n",
}


def face_cache_body():
    """The body of a face cache file (the fuzz target adds the header): one
    stamp, one face at 11 pixels with a 2 x 3 glyph and an empty one."""
    def string(text):
        data = text.encode()
        return struct.pack("<H", len(data)) + data
    body = struct.pack("<Q", 0x1234)
    body += struct.pack("<I", 1) + string("/usr/share/fonts") + b"\x01"
    body += struct.pack("<QQqqq", 2049, 131, 4096, 1700000000000000000, 1700000000000000000)
    body += struct.pack("<I", 1) + string("MS Sans Serif") + struct.pack("<iBB", -11, 1, 1)
    body += string("/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf") + struct.pack("<i", 0)
    body += string("Noto Sans") + struct.pack("<i", 11)
    body += struct.pack("<7i", 12, 3, 4, 6, 1, 4, 1)
    body += struct.pack("<I", 2)
    body += struct.pack("<I5i", 0x20, 0, 0, 0, 0, 3)
    body += struct.pack("<I5i", 0x41, 2, 3, 0, 3, 4) + bytes([0, 255, 128, 64, 32, 16])
    return body


def write(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


def main():
    text = DEFINITION.read_text(encoding="latin-1")
    panel = 0  # the panel pictures, counted in order
    for name, payload in data_blocks(text):
        stem = name.lower()
        if name == "Picture":
            panel += 1
            stem = f"picture{panel}"
        if payload.startswith(b"\x05TIcon"):
            write("ico", stem + ".ico", payload[6:])
            write("picture", stem, payload)
        else:  # a TBitmap property: byte count, then the BMP file
            write("bmp", stem + ".bmp", payload[4:])
            write("picture", stem, b"\x07TBitmap" + payload)
    for name, data in RLE_BMP.items():
        write("bmp", name, data)
    write("png", "small.png", SMALL_PNG)
    write("picture", "png", b"\x09TPngImage" + SMALL_PNG)
    for name, data in HOSTILE_PNG.items():
        write("png", "hostile-" + name, data)
    for name, data in HOSTILE_BMP.items():
        write("bmp", "hostile-" + name, data)
    for name, data in HOSTILE_ICO.items():
        write("ico", "hostile-" + name, data)
    for name, data in HOSTILE_PICTURE.items():
        write("picture", "hostile-" + name, data)
    write("form", "demo.dfm", DEFINITION.read_bytes())
    write("form", "small.dfm", SMALL_FORM)
    write("form", "menu.dfm", MENU_FORM)
    for name, data in HOSTILE_FORM.items():
        write("form", "hostile-" + name, data)
    write("facecache", "one-face", face_cache_body())


if __name__ == "__main__":
    main()
