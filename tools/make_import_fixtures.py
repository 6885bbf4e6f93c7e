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


if __name__ == "__main__":
    main()
