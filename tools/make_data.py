#!/usr/bin/env python3
"""Makes the editor's data folder: the settings file, the splash picture, the
texture library (procedural images with their descriptions and previews) and
the object-library category folders.

    tools/make_data.py [DATA_DIR]      (default: data/ beside this folder)

Everything is generated deterministically with the standard library only, so
the same files come out on every machine. Existing files are left alone."""

import math
import os
import random
import struct
import sys

TEXTURE_SIZE = 64
PREVIEW_SIZE = 50

# (menu name, folder, stem, first number, count, real size in inches, generator)
TEXTURE_CATEGORIES = [
    ("Brick", "BRICK", "BRICK", 850, 66, 32, "brick"),
    ("Siding", "SIDING", "SIDING", 1300, 48, 48, "siding"),
    ("Stone", "STONE", "STONE", 1350, 42, 48, "stone"),
    ("Stucco", "STUCCO", "STUCCO", 1400, 9, 36, "noise"),
    ("Block", "BLOCK", "BLOCK", 800, 23, 48, "block"),
    ("Carpet", "CARPET", "CARPET", 1900, 56, 24, "carpet"),
    ("Tile", "TILE", "TILE", 2050, 102, 24, "tile"),
    ("Fabric", "FABRICS", "FABRIC", 1700, 135, 12, "fabric"),
    ("Wall Covering", "WALLCVRS", "COVER", 1600, 31, 24, "stripes"),
    ("Wood", "WOOD", "WOOD", 2200, 48, 24, "wood"),
    ("Wood Deck", "DECK", "DECK", 2300, 45, 36, "deck"),
    ("Mulch", "FILLS", "FILL", 1100, 30, 24, "mulch"),
    ("Gravel", "GRAVEL", "GRAVEL", 2000, 15, 24, "gravel"),
    ("Paver Brick", "PAVERS", "PAVER", 1200, 16, 32, "paver"),
    ("Concrete", "CONCRETE", "CONCRE", 950, 6, 48, "noise"),
    ("Grass", "GROUND", "GROUND", 1150, 21, 48, "grass"),
    ("Roofing", "ROOFING", "ROOF", 1250, 36, 48, "roof"),
    ("Sky", "SKY", "SKY", 1550, 2, 480, "sky"),
    # Single numbers used by new designs and the backdrop.
    ("Sky", "SKY", "SKY", 1, 1, 480, "sky"),
    ("Ground", "GROUND", "GROUND", 2, 1, 48, "grass"),
    ("Wood", "WOOD", "WOOD", 4, 1, 24, "wood"),
]

OBJECT_FOLDERS = [
    "Kitchen/Appliances", "Kitchen/LtCabinets", "Kitchen/DkCabinets", "Kitchen/Furniture",
    "Bath/Fixtures", "Bath/Furniture", "Living/Chairs", "Living/Sofas", "Living/Tables",
    "Living/Accessories", "Dining/Cupboards", "Dining/Chairs", "Dining/Tables", "Dining/Sets",
    "Bedroom/Beds", "Bedroom/Dressers", "Bedroom/Childrens", "Bedroom/Accessories", "Gameroom",
    "Library", "Office/Equipment", "Office/Furniture", "Office/Accessories", "Fireplaces",
    "FloorRugs", "Lighting/Ceiling", "Lighting/Floor", "Lighting/Table", "Exterior/Furniture",
    "Exterior/Pools", "Exterior/Playground", "Exterior/Buildings", "Exterior/Decks",
    "Exterior/Planters", "Exterior/Accessories",
]


def write_bmp(path, width, height, pixel):
    """24-bit uncompressed bottom-up Windows bitmap; pixel(x, y) gives (r, g, b), y top-down."""
    stride = (width * 3 + 3) & ~3
    image_size = stride * height
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + image_size, 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, image_size, 0, 0, 0, 0)
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((clamp(b), clamp(g), clamp(r)))
        row += b"\0" * (stride - width * 3)
        rows.append(bytes(row))
    with open(path, "wb") as f:
        f.write(header + info + b"".join(rows))


def clamp(v):
    return max(0, min(255, int(v)))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def shade(c, f):
    return tuple(v * f for v in c)


class Noise:
    """Tileable value noise on a 64-pixel period."""

    def __init__(self, rng, cells):
        self.cells = cells
        self.grid = [[rng.random() for _ in range(cells)] for _ in range(cells)]

    def at(self, x, y):
        fx = x * self.cells / TEXTURE_SIZE
        fy = y * self.cells / TEXTURE_SIZE
        x0, y0 = int(fx) % self.cells, int(fy) % self.cells
        x1, y1 = (x0 + 1) % self.cells, (y0 + 1) % self.cells
        tx, ty = fx - int(fx), fy - int(fy)
        tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        top = self.grid[y0][x0] + (self.grid[y0][x1] - self.grid[y0][x0]) * tx
        bottom = self.grid[y1][x0] + (self.grid[y1][x1] - self.grid[y1][x0]) * tx
        return top + (bottom - top) * ty


def texture_painter(kind, index, rng):
    hue = rng.random()
    base = hsv(hue, 0.35 + 0.4 * rng.random(), 0.45 + 0.45 * rng.random())
    fine = Noise(rng, 16)
    coarse = Noise(rng, 4)

    def grain(x, y, amount=0.25):
        return 1.0 - amount / 2 + amount * (0.7 * fine.at(x, y) + 0.3 * coarse.at(x, y))

    if kind == "brick":
        red = hsv(0.02 + 0.06 * rng.random(), 0.5 + 0.3 * rng.random(), 0.45 + 0.35 * rng.random())
        mortar = (200, 195, 185)

        def p(x, y):
            row = y // 16
            bx = (x + (16 if row % 2 else 0)) % 64
            if y % 16 < 2 or bx % 32 < 2:
                return shade(mortar, grain(x, y, 0.15))
            return shade(red, grain(x, y, 0.35))
        return p
    if kind == "block":
        grey = hsv(0.1, 0.05 + 0.1 * rng.random(), 0.5 + 0.3 * rng.random())

        def p(x, y):
            row = y // 32
            bx = (x + (32 if row % 2 else 0)) % 64
            if y % 32 < 2 or bx % 64 < 2:
                return (90, 90, 90)
            return shade(grey, grain(x, y, 0.3))
        return p
    if kind == "siding":
        def p(x, y):
            t = (y % 16) / 16.0
            return shade(base, (0.75 + 0.25 * t) * grain(x, y, 0.1))
        return p
    if kind in ("stone", "gravel", "mulch"):
        count = {"stone": 10, "gravel": 40, "mulch": 60}[kind]
        points = [(rng.random() * 64, rng.random() * 64, 0.6 + 0.5 * rng.random()) for _ in range(count)]
        colour = base if kind != "mulch" else hsv(0.07, 0.6, 0.3 + 0.2 * rng.random())

        def p(x, y):
            best, second, f = 1e9, 1e9, 1.0
            for px, py, pf in points:
                dx = min(abs(x - px), 64 - abs(x - px))
                dy = min(abs(y - py), 64 - abs(y - py))
                d = dx * dx + dy * dy
                if d < best:
                    second, best, f = best, d, pf
                elif d < second:
                    second = d
            edge = math.sqrt(second) - math.sqrt(best)
            k = 0.55 if edge < 1.2 else f
            return shade(colour, k * grain(x, y, 0.2))
        return p
    if kind == "tile":
        grout = (220, 220, 215)
        size = rng.choice((16, 32, 64))

        def p(x, y):
            if x % size < 1 or y % size < 1:
                return grout
            return shade(base, grain(x, y, 0.12))
        return p
    if kind == "carpet":
        def p(x, y):
            return shade(base, grain(x, y, 0.3) * (0.9 + 0.2 * rng.random()))
        return p
    if kind == "fabric":
        second = hsv((hue + 0.5) % 1.0, 0.4, 0.8)
        style = index % 3

        def p(x, y):
            weave = 0.9 if (x + y) % 2 else 1.0
            if style == 0:
                c = base if (x // 8 + y // 8) % 2 else second
            elif style == 1:
                c = base if (x // 4) % 4 else second
            else:
                c = base
            return shade(c, weave * grain(x, y, 0.1))
        return p
    if kind == "stripes":
        second = mix(base, (255, 255, 255), 0.5)

        def p(x, y):
            return shade(base if (x // 8) % 2 else second, grain(x, y, 0.08))
        return p
    if kind in ("wood", "deck"):
        wood = hsv(0.07 + 0.03 * rng.random(), 0.5 + 0.2 * rng.random(), 0.45 + 0.35 * rng.random())

        def p(x, y):
            ring = math.sin((y + 6 * coarse.at(x, y)) * 0.6 + 4 * fine.at(x, y)) * 0.5 + 0.5
            f = 0.8 + 0.2 * ring
            if kind == "deck" and y % 16 < 1:
                f = 0.4
            return shade(wood, f)
        return p
    if kind == "paver":
        red = hsv(0.03, 0.45, 0.55 + 0.3 * rng.random())

        def p(x, y):
            if (x // 16 + y // 16) % 2:
                edge = x % 32 < 1 or y % 16 < 1
            else:
                edge = x % 16 < 1 or y % 32 < 1
            return (120, 110, 100) if edge else shade(red, grain(x, y, 0.25))
        return p
    if kind == "grass":
        green = hsv(0.25 + 0.08 * rng.random(), 0.55, 0.35 + 0.3 * rng.random())

        def p(x, y):
            return shade(green, grain(x, y, 0.6))
        return p
    if kind == "roof":
        roof = hsv(rng.random(), 0.25, 0.25 + 0.35 * rng.random())

        def p(x, y):
            row = y // 16
            bx = (x + (8 if row % 2 else 0)) % 16
            f = 0.6 if (y % 16 < 1 or bx < 1) else 0.8 + 0.2 * (y % 16) / 16.0
            return shade(roof, f * grain(x, y, 0.15))
        return p
    if kind == "sky":
        def p(x, y):
            cloud = max(0.0, coarse.at(x, y) * 0.7 + fine.at(x, y) * 0.3 - 0.45) * 1.8
            return mix((110, 160, 230), (255, 255, 255), min(1.0, cloud))
        return p

    def p(x, y):
        return shade(base, grain(x, y, 0.25))
    return p


def hsv(h, s, v):
    i = int(h * 6) % 6
    f = h * 6 - int(h * 6)
    p, q, t = v * (1 - s), v * (1 - s * f), v * (1 - s * (1 - f))
    r, g, b = [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i]
    return (r * 255, g * 255, b * 255)


def make_textures(data):
    for name, folder, stem, first, count, real, kind in TEXTURE_CATEGORIES:
        directory = os.path.join(data, "TEXTURES", folder)
        os.makedirs(directory, exist_ok=True)
        for k in range(1, count + 1):
            base = os.path.join(directory, "%s%d" % (stem, k))
            rng = random.Random("%s-%d" % (stem, k))
            painter = texture_painter(kind, k, rng)
            if not os.path.exists(base + ".ZTX"):
                cache = [[painter(x, y) for x in range(TEXTURE_SIZE)] for y in range(TEXTURE_SIZE)]
                write_bmp(base + ".ZTX", TEXTURE_SIZE, TEXTURE_SIZE, lambda x, y: cache[y][x])
                scale = TEXTURE_SIZE / PREVIEW_SIZE
                write_bmp(base + ".ZPV", PREVIEW_SIZE, PREVIEW_SIZE,
                          lambda x, y: cache[int(y * scale)][int(x * scale)])
            if not os.path.exists(base + ".ZTI"):
                with open(base + ".ZTI", "w", newline="\r\n") as f:
                    f.write("[Description]\nName=%s %d\n\n[Size]\nWidth=%d\nHeight=%d\n"
                            % (name, k, real, real))


# A 5x7 font for the splash title.
GLYPHS = {
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    " ": ["00000"] * 7,
}


def text_mask(text, scale, x0, y0):
    cells = set()
    for i, ch in enumerate(text):
        glyph = GLYPHS[ch]
        for gy, row in enumerate(glyph):
            for gx, bit in enumerate(row):
                if bit == "1":
                    cells.add((x0 // scale + i * 6 + gx, y0 // scale + gy))
    return lambda x, y: ((x // scale, y // scale) in cells)


def make_splash(data):
    path = os.path.join(data, "Z!MD.ZSI")
    if os.path.exists(path):
        return
    width, height = 400, 240
    title = text_mask("CARVETTE", 6, 56, 60)
    sub = text_mask("MOLDRIX", 3, 140, 150)

    def p(x, y):
        if title(x, y):
            return (255, 255, 255)
        if sub(x, y):
            return (250, 220, 140)
        # A receding floor grid under a blue gradient.
        if y > 180:
            t = (y - 180) / 60.0
            cx = (x - width / 2) / (0.2 + t)
            line = abs(cx % 40) < 1.5 or (y - 180) % max(2, int(4 + 10 * t)) == 0
            return (120, 140, 190) if line else mix((40, 60, 120), (20, 30, 70), t)
        return mix((30, 70, 150), (60, 110, 200), y / 180.0)
    write_bmp(path, width, height, p)


def make_prefs(data):
    path = os.path.join(data, "Z!PREFS.INI")
    if os.path.exists(path):
        return
    with open(path, "w", newline="\r\n") as f:
        f.write("[ForegroundColor]\nRed=0\nGreen=16448\nBlue=34952\n\n"
                "[BackgroundColor]\nRed=63736\nGreen=63736\nBlue=65535\n\n"
                "[InactiveColor]\nRed=49344\nGreen=49344\nBlue=49344\n")


def make_object_folders(data):
    for folder in OBJECT_FOLDERS:
        os.makedirs(os.path.join(data, "Objects", *folder.split("/")), exist_ok=True)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data")
    os.makedirs(data, exist_ok=True)
    make_prefs(data)
    make_splash(data)
    make_object_folders(data)
    make_textures(data)


if __name__ == "__main__":
    main()
