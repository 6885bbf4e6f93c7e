#!/usr/bin/python3
"""Writes the import test fixtures into a folder (default
tests/exchange/import/fixtures): DXF drawings made with ezdxf (R12 and
R2000, LF and CR LF line ends), pictures made with PIL (BMP, GIF, TIFF, PCX),
a DOS EPS with a TIFF preview and an HP-GL plot.

Run with Debian's own python3 (python3-ezdxf, python3-pil).
"""
import io
import os
import struct
import sys

import ezdxf
from PIL import Image


def drawing(version):
    doc = ezdxf.new(version)
    msp = doc.modelspace()
    # A 40 x 20 rectangle with its corner at (10, 30), y up.
    corners = [(10, 30), (50, 30), (50, 50), (10, 50)]
    if version == "R12":
        msp.add_polyline2d(corners, close=True)
    else:
        msp.add_lwpolyline(corners, close=True)
    msp.add_line((0, 0), (20, 10))
    msp.add_circle((80, 40), 5)
    msp.add_arc((120, 40), 10, 350, 10)
    return doc


def write_dxf(folder, name, version, line_end):
    stream = io.StringIO()
    drawing(version).write(stream)
    text = stream.getvalue().replace("\r\n", "\n")
    if line_end != "\n":
        text = text.replace("\n", line_end)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(text.encode("ascii"))


def picture():
    image = Image.new("RGB", (6, 4), (255, 255, 255))
    for x in range(6):
        image.putpixel((x, 0), (255, 0, 0))
        image.putpixel((x, 3), (0, 0, 255))
    image.putpixel((0, 1), (0, 255, 0))
    return image


def write_pictures(folder):
    image = picture()
    image.save(os.path.join(folder, "picture.bmp"), dpi=(96, 96))
    image.save(os.path.join(folder, "picture.gif"))
    image.save(os.path.join(folder, "picture.tif"), dpi=(150, 150))
    pcx = os.path.join(folder, "picture.pcx")
    image.save(pcx)
    with open(pcx, "r+b") as f:  # PIL writes 100 dpi whatever it is told
        f.seek(12)
        f.write(struct.pack("<HH", 200, 200))
    image.convert("P", palette=Image.ADAPTIVE).save(os.path.join(folder, "picture8.pcx"))
    tiff = io.BytesIO()
    image.save(tiff, "TIFF", dpi=(300, 300))
    postscript = b"%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 6 4\nshowpage\n"
    preview = tiff.getvalue()
    header_size = 30
    header = struct.pack("<IIIIIIIH", 0xC6D3D0C5, header_size, len(postscript), 0, 0,
                         header_size + len(postscript), len(preview), 0xFFFF)
    with open(os.path.join(folder, "picture.eps"), "wb") as f:
        f.write(header + postscript + preview)


def write_hpgl(folder):
    # A 1016 x 508 rectangle (one inch by half an inch) and a relative tick.
    text = "IN;SP1;PU0,0;PD1016,0,1016,508,0,508,0,0;PU;PR10,10;PD20,0;PU;SP0;"
    with open(os.path.join(folder, "plot.hpgl"), "w") as f:
        f.write(text)


def write_item_files(folder):
    """An item-layout file of two shapes and a Flatwick drawing with a text
    frame and a plain shape, big-endian as the editor writes them."""
    def shape_header(shape_type, closed):
        return struct.pack(">HBB9HfHH", shape_type, closed, 1, *range(9), 1.0, 6, 0)

    item = struct.pack(">IH", 10000, 2) + bytes(222)
    item += struct.pack(">H", 100) + b"Layer 1".ljust(256, b"\0") + bytes([1, 1])
    for shape_type, points in ((1, [(0, 0, 0), (10, 0, 0), (10, 20, 0), (0, 20, 0)]), (9, [(5, 5, 0), (9, 1, 0)])):
        item += struct.pack(">H", 200) + shape_header(shape_type, 1 if shape_type == 1 else 0)
        item += struct.pack(">HII", 1, len(points), len(points))
        for p in points:
            item += struct.pack(">HBBB12f", 1, 1, 1, 0, 0, 0, 0, *p, 0, 0, 0, 0, 0, 0)
    item += struct.pack(">H", 400)
    with open(os.path.join(folder, "item.ZOB"), "wb") as f:
        f.write(item)

    flat = struct.pack(">IHI", 10000, 1, 4) + bytes(4)
    flat += struct.pack(">H", 100) + b"Plan".ljust(256, b"\0") + bytes([1, 1])
    flat += struct.pack(">H", 200) + shape_header(200, 1) + struct.pack(">I", 2)
    for x, z in ((12.5, -3.0), (20.0, 4.0)):
        flat += struct.pack(">HBBB6f", 1, 0, 1, 0, 0, 0, x, z, 0, 0)
    flat += struct.pack(">I", 4) + b"Text" + struct.pack(">I", 0) + struct.pack(">H", 41) + bytes(50)
    flat += struct.pack(">H", 200) + shape_header(1, 0) + struct.pack(">I", 1)
    flat += struct.pack(">HBBB6f", 1, 0, 1, 0, 0, 0, 1, 2, 0, 0)
    flat += struct.pack(">H", 400)
    with open(os.path.join(folder, "drawing.QDW"), "wb") as f:
        f.write(flat)


def write_walk_metafile(folder):
    """A metafile of the records the walk reads: pen, brush, MOVETO/LINETO,
    a polyline, a polypolygon and a rectangle."""
    records = [
        (0x02FA, [2, 0, 0, 0, 0]),
        (0x02FC, [2, 0, 0, 3]),
        (0x0214, [0, 0]),
        (0x0213, [10, 10]),
        (0x0325, [3, 0, 0, 5, 5, 9, 0]),
        (0x0538, [1, 4, 0, 0, 10, 0, 10, 10, 0, 0]),
        (0x041B, [40, 30, 20, 10]),
        (0x0000, []),
    ]
    body = b"".join(struct.pack("<IH", 3 + len(p), function) + struct.pack("<%dh" % len(p), *p)
                    for function, p in records)
    header = struct.pack("<HHHIHIH", 1, 9, 0x0300, (18 + len(body)) // 2, 2, 13, 0)
    with open(os.path.join(folder, "walk.wmf"), "wb") as f:
        f.write(header + body)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "tests", "exchange", "import", "fixtures")
    os.makedirs(folder, exist_ok=True)
    write_dxf(folder, "drawing_r12_lf.dxf", "R12", "\n")
    write_dxf(folder, "drawing_r12_crlf.dxf", "R12", "\r\n")
    write_dxf(folder, "drawing_r2000_lf.dxf", "R2000", "\n")
    write_dxf(folder, "drawing_r2000_crlf.dxf", "R2000", "\r\n")
    write_pictures(folder)
    write_hpgl(folder)
    write_item_files(folder)
    write_walk_metafile(folder)


if __name__ == "__main__":
    main()
