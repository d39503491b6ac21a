#!/usr/bin/env python3
"""Remakes the sample line's pictures and the control's layout file.

Writes, below the components folder, the background bitmaps of both colour schemes, the
archive-key picture and the footer pictures for the screen widths 800, 1024 and 1280, and
Rotavist/Rotavist.ini. Standard library only and deterministic: every run writes the same
bytes. Each file is read back after writing; any mismatch ends the run with status 1.
"""

import argparse
import math
import pathlib
import struct
import sys

CLASSES = (800, 1024, 1280)
# Horizontal and vertical ratio of each class against the 1280 x 1024 design screen.
RATIOS = {800: (0.625, 0.5859375), 1024: (0.8, 0.75), 1280: (1.0, 1.0)}
TWIPS_PER_PIXEL = 15
MACHINES = ("M1", "M2", "M3")
# The control's counts, as src/rotavist/core/control/shift_record.h, child_inventory.h and
# src/rotavist/core/outside/footer_members.h give them (a test compares them).
DISPLAY_ROWS = 8
SHIFT_KEYS = 8
FOOTER_KEYS = 11
# Footer pictures carry no resolution suffix: the layout file names one picture per key for
# every screen, so they are drawn once at the size of a footer key of the middle class.
FOOTER_CLASS = 1024
# Which of F1..F9 each machine uses, written in the letter cases an integrator might type;
# a key left out counts as not in use.
MACHINE_KEYS = {
    1: ("TRUE", "true", "TRUE", "False", "TRUE", "False", "False", "TRUE", "TRUE"),
    2: ("true", "False", "TRUE", "TRUE", "False", "true", "False", "TRUE", "TRUE"),
    3: ("False", "TRUE", "False", "true", None, None, "TRUE", "TRUE", "true"),
}

# 5 x 7 pixel font: seven rows per glyph, bit 4 is the leftmost column.
FONT = {
    "A": "0E 11 11 1F 11 11 11", "B": "1E 11 11 1E 11 11 1E", "C": "0E 11 10 10 10 11 0E",
    "D": "1E 11 11 11 11 11 1E", "E": "1F 10 10 1E 10 10 1F", "F": "1F 10 10 1E 10 10 10",
    "G": "0E 11 10 17 11 11 0F", "H": "11 11 11 1F 11 11 11", "I": "0E 04 04 04 04 04 0E",
    "J": "07 02 02 02 02 12 0C", "K": "11 12 14 18 14 12 11", "L": "10 10 10 10 10 10 1F",
    "M": "11 1B 15 15 11 11 11", "N": "11 11 19 15 13 11 11", "O": "0E 11 11 11 11 11 0E",
    "P": "1E 11 11 1E 10 10 10", "Q": "0E 11 11 11 15 12 0D", "R": "1E 11 11 1E 14 12 11",
    "S": "0F 10 10 0E 01 01 1E", "T": "1F 04 04 04 04 04 04", "U": "11 11 11 11 11 11 0E",
    "V": "11 11 11 11 11 0A 04", "W": "11 11 11 15 15 15 0A", "X": "11 11 0A 04 0A 11 11",
    "Y": "11 11 0A 04 04 04 04", "Z": "1F 01 02 04 08 10 1F", "0": "0E 11 13 15 19 11 0E",
    "1": "04 0C 04 04 04 04 0E", "2": "0E 11 01 02 04 08 1F", "3": "1E 01 01 0E 01 01 1E",
    "4": "02 06 0A 12 1F 02 02", "5": "1F 10 1E 01 01 11 0E", "6": "06 08 10 1E 11 11 0E",
    "7": "1F 01 02 04 08 08 08", "8": "0E 11 11 0E 11 11 0E", "9": "0E 11 11 0F 01 02 0C",
    "?": "0E 11 01 02 04 00 04", "!": "04 04 04 04 04 00 04", ".": "00 00 00 00 00 00 04",
    "-": "00 00 00 1F 00 00 00", "_": "00 00 00 00 00 00 1F", " ": "00 00 00 00 00 00 00",
}


class Canvas:
    """Pixels as palette indices; shapes are filled where a pixel's centre lies inside."""

    def __init__(self, width, height, fill=0):
        self.width, self.height = width, height
        self.pixels = bytearray([fill]) * (width * height)

    def rect(self, x0, y0, x1, y1, colour):
        """Fills [x0, x1) x [y0, y1); fractional edges go to the pixels whose centre is in."""
        left, right = max(0, math.ceil(x0 - 0.5)), min(self.width, math.ceil(x1 - 0.5))
        top, bottom = max(0, math.ceil(y0 - 0.5)), min(self.height, math.ceil(y1 - 0.5))
        if left >= right:
            return
        run = bytes([colour]) * (right - left)
        for y in range(top, bottom):
            start = y * self.width + left
            self.pixels[start:start + len(run)] = run

    def bevel(self, x0, y0, x1, y1, top_left, bottom_right, thickness=1):
        """Edges of a box: light top-left and dark bottom-right look raised, the reverse sunken."""
        for t in range(thickness):
            self.rect(x0 + t, y0 + t, x1 - t, y0 + t + 1, top_left)
            self.rect(x0 + t, y0 + t, x0 + t + 1, y1 - t, top_left)
            self.rect(x0 + t, y1 - t - 1, x1 - t, y1 - t, bottom_right)
            self.rect(x1 - t - 1, y0 + t + 1, x1 - t, y1 - t, bottom_right)

    def frame(self, x0, y0, x1, y1, colour, thickness=1):
        self.bevel(x0, y0, x1, y1, colour, colour, thickness)

    def ellipse(self, cx, cy, rx, ry, colour, inner=0.0, a0=None, a1=None):
        """A filled ellipse; inner > 0 leaves a hole of that fraction, a0..a1 (degrees,
        counter-clockwise from the right) keeps only that sector."""
        for y in range(max(0, int(cy - ry) - 1), min(self.height, int(cy + ry) + 2)):
            for x in range(max(0, int(cx - rx) - 1), min(self.width, int(cx + rx) + 2)):
                dx, dy = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
                d = dx * dx + dy * dy
                if d > 1.0 or d < inner * inner:
                    continue
                if a0 is not None:
                    angle = math.degrees(math.atan2(-dy, dx)) % 360.0
                    if not a0 <= angle <= a1:
                        continue
                self.pixels[y * self.width + x] = colour

    def polygon(self, points, colour):
        """Even-odd scanline fill through the pixel centres."""
        ys = [p[1] for p in points]
        for y in range(max(0, int(min(ys)) - 1), min(self.height, int(max(ys)) + 2)):
            yc = y + 0.5
            crossings = []
            for (xa, ya), (xb, yb) in zip(points, points[1:] + points[:1]):
                if (ya <= yc < yb) or (yb <= yc < ya):
                    crossings.append(xa + (yc - ya) * (xb - xa) / (yb - ya))
            crossings.sort()
            for xa, xb in zip(crossings[::2], crossings[1::2]):
                self.rect(xa, y, xb, y + 1, colour)

    def line(self, x0, y0, x1, y1, colour, thickness=1):
        """A line drawn with a square brush of the given width."""
        steps = max(1, int(max(abs(x1 - x0), abs(y1 - y0)) * 2))
        half = thickness / 2.0
        for i in range(steps + 1):
            x = x0 + (x1 - x0) * i / steps
            y = y0 + (y1 - y0) * i / steps
            self.rect(x - half, y - half, x + half, y + half, colour)

    def text(self, x, y, text, colour, scale=1):
        for n, char in enumerate(text):
            rows = [int(v, 16) for v in FONT[char].split()]
            for r, bits in enumerate(rows):
                for c in range(5):
                    if bits & (0x10 >> c):
                        left = x + (n * 6 + c) * scale
                        self.rect(left, y + r * scale, left + scale, y + (r + 1) * scale, colour)


def text_width(text, scale):
    return (len(text) * 6 - 1) * scale


class Mapped:
    """Draws on a canvas in the coordinates of a design box, stretched to the canvas size."""

    def __init__(self, canvas, design_w, design_h):
        self.c = canvas
        self.sx, self.sy = canvas.width / design_w, canvas.height / design_h

    def px(self, t):
        return max(1, round(t * min(self.sx, self.sy)))

    def rect(self, x0, y0, x1, y1, colour):
        self.c.rect(x0 * self.sx, y0 * self.sy, x1 * self.sx, y1 * self.sy, colour)

    def frame(self, x0, y0, x1, y1, colour, t=1):
        self.c.frame(round(x0 * self.sx), round(y0 * self.sy), round(x1 * self.sx),
                     round(y1 * self.sy), colour, self.px(t))

    def boxed(self, x0, y0, x1, y1, fill, edge, t=1):
        self.rect(x0, y0, x1, y1, fill)
        self.frame(x0, y0, x1, y1, edge, t)

    def ellipse(self, cx, cy, r, colour, inner=0.0, a0=None, a1=None):
        self.c.ellipse(cx * self.sx, cy * self.sy, r * self.sx, r * self.sy, colour, inner, a0, a1)

    def polygon(self, points, colour):
        self.c.polygon([(x * self.sx, y * self.sy) for x, y in points], colour)

    def line(self, x0, y0, x1, y1, colour, t=1):
        self.c.line(x0 * self.sx, y0 * self.sy, x1 * self.sx, y1 * self.sy, colour, self.px(t))

    def polyline(self, points, colour, t=1):
        for a, b in zip(points, points[1:]):
            self.line(a[0], a[1], b[0], b[1], colour, t)

    def centred_text(self, cx, cy, text, colour, scale):
        """Text centred on a design point, at a whole pixel scale."""
        w, h = text_width(text, scale), 7 * scale
        self.c.text(round(cx * self.sx - w / 2), round(cy * self.sy - h / 2), text, colour, scale)


# ----------------------------------------------------------------------------- backgrounds

def scheme(grey):
    """Background colours (RGB) of a colour scheme; the label colours come from the control,
    these only keep white or black texts and the value colour readable on top."""
    if grey:  # grey background, black texts, dark blue values
        return {"bg": (170, 170, 170), "band": (150, 150, 150), "strip": (160, 160, 160),
                "panel": (188, 188, 188), "head": (176, 176, 176), "rowA": (198, 198, 198),
                "rowB": (186, 186, 186), "track": (216, 216, 216), "grid": (198, 198, 198),
                "light": (255, 255, 255), "dark": (128, 128, 128), "box": (96, 96, 96),
                "value": (0, 0, 148)}
    # teal background 0x808000, white texts, cyan values
    return {"bg": (0, 128, 128), "band": (0, 100, 100), "strip": (0, 116, 116),
            "panel": (0, 108, 108), "head": (0, 94, 94), "rowA": (0, 118, 118),
            "rowB": (0, 102, 102), "track": (0, 82, 82), "grid": (0, 104, 104),
            "light": (0, 192, 192), "dark": (0, 96, 64), "box": (0, 70, 70),
            "value": (0, 255, 255)}


def geometry(res):
    """Pixel positions of the objects at a resolution class, as the start-up layout puts them:
    explicit values are scaled twips, own design values are rescaled to whole pixels."""
    hr, vr = RATIOS[res]
    same = res == 1280

    def ox(twips):
        return twips / TWIPS_PER_PIXEL if same else math.floor(twips / TWIPS_PER_PIXEL * hr)

    def oy(twips):
        return twips / TWIPS_PER_PIXEL if same else math.floor(twips / TWIPS_PER_PIXEL * vr)

    g = {"width": round(19200 * hr / TWIPS_PER_PIXEL),
         "height": round(15360 * vr / TWIPS_PER_PIXEL)}
    g["header"] = 1560 * vr / TWIPS_PER_PIXEL
    g["title"] = (oy(1560), oy(1560) + oy(680))
    g["date"] = (ox(11250), oy(2505), ox(11250) + ox(2625), oy(2505) + oy(600))
    g["times"] = (ox(14685), oy(2505), ox(14685) + ox(4290), oy(2505) + oy(600))
    # Key 1 has fixed pixels; each further key stands one pixel left of its neighbour.
    left, top, w, h = (409, 94, 26, 27) if res == 800 else (649, 163, 43, 44)
    key_right = left + w
    for _ in range(SHIFT_KEYS - 1):
        width = 43 if same else math.floor(43 * hr)
        left, w = left - w - 1, width
    g["keys"] = (left, top, key_right, top + h)
    spacing = 1 if res == 800 else 2
    head_top, row_h = oy(4395), oy(405)
    g["heading"] = (ox(285), head_top, ox(285) + ox(6045), head_top + row_h)
    rows = [head_top + row_h + 3 * spacing + 2]
    for _ in range(DISPLAY_ROWS - 1):
        rows.append(rows[-1] + row_h + 3)
    g["rows"], g["row_h"] = rows, row_h
    g["caption"] = (ox(285), ox(285) + ox(6045))
    g["time"] = (ox(6540), ox(6540) + ox(1530))
    if res == 800:
        bar_left, bar_max = 5115, 6765
    elif same:
        bar_left, bar_max = 8230, 10740
    else:  # scaled so that a full bar stays inside the control
        bar_left, bar_max = 8230 * hr, 10740 * hr
    g["bars"] = (bar_left / TWIPS_PER_PIXEL, (bar_left + bar_max) / TWIPS_PER_PIXEL)
    g["total"] = rows[-1] + row_h + 3 * spacing + 2
    g["summary"] = oy(9540)
    g["footer"] = 13740 * vr / TWIPS_PER_PIXEL
    return g


def background(res, grey):
    colours = scheme(grey)
    names = list(colours)
    palette = [colours[n] for n in names]
    ix = {n: i for i, n in enumerate(names)}
    g = geometry(res)
    W, H = g["width"], g["height"]
    c = Canvas(W, H, ix["bg"])
    m = 3 if res == 1280 else 2

    def etched(y):
        c.rect(0, y, W, y + 1, ix["dark"])
        c.rect(0, y + 1, W, y + 2, ix["light"])

    # Header band and the etched line under the title.
    c.rect(0, 0, W, g["header"], ix["band"])
    c.rect(0, g["header"] - 1, W, g["header"], ix["dark"])
    title_bottom = g["title"][1]
    etched(title_bottom)
    # Key row area: a strip holding the shift keys and the boxes for date and times.
    kl, kt, kr, kb = g["keys"]
    band_top = title_bottom + 2
    band_bottom = max(kb, g["date"][3], g["times"][3]) + m + 3
    c.rect(0, band_top, W, band_bottom, ix["strip"])
    etched(band_bottom)
    c.rect(kl - m, kt - m, kr + m, kb + m, ix["panel"])
    c.bevel(kl - m, kt - m, kr + m, kb + m, ix["dark"], ix["light"])
    for l, t, r, b in (g["date"], g["times"]):  # white texts in both schemes: dark boxes
        c.rect(l - m, t - m, r + m, b + m, ix["box"])
        c.bevel(l - m, t - m, r + m, b + m, ix["dark"], ix["light"], 2)
    # Panel behind heading, rows, total and summary figure.
    hl, ht, _, hb = g["heading"]
    pad = max(4, round(8 * RATIOS[res][1]))
    px0, px1 = hl - pad, W - (hl - pad)
    py0, py1 = ht - pad, g["summary"] + g["row_h"] + pad
    c.rect(px0, py0, px1, py1, ix["panel"])
    c.bevel(px0, py0, px1, py1, ix["dark"], ix["light"], 2)
    c.rect(px0 + 2, ht - 2, px1 - 2, hb + 2, ix["head"])
    rows, row_h = g["rows"], g["row_h"]
    bl, br = g["bars"]
    for i, top in enumerate(rows):
        c.rect(px0 + 2, top - 1, px1 - 2, top + row_h + 1, ix["rowA" if i % 2 == 0 else "rowB"])
        c.rect(bl, top - 1, br, top + row_h + 1, ix["track"])
        for q in (0.25, 0.5, 0.75):  # quarter marks show a row's share where no bar covers them
            x = math.floor(bl + (br - bl) * q)
            c.rect(x, top - 1, x + 1, top + row_h + 1, ix["grid"])
    first, last = rows[0] - 1, rows[-1] + row_h + 1
    for x in ((g["caption"][1] + g["time"][0]) / 2, (g["time"][1] + bl) / 2):
        c.rect(math.floor(x), first, math.floor(x) + 1, last, ix["dark"])
        c.rect(math.floor(x) + 1, first, math.floor(x) + 2, last, ix["light"])
    tl, tr = g["time"]
    total = g["total"]
    c.rect(tl, total - 3, tr, total - 2, ix["value"])  # the sum line above the total
    c.rect(tl - 1, total - 1, tr + 1, total + row_h + 1, ix["head"])
    c.bevel(tl - 1, total - 1, tr + 1, total + row_h + 1, ix["dark"], ix["light"])
    s = g["summary"]
    c.rect(px0 + 2, s - 2, tr + 3, s + row_h + 2, ix["head"])
    c.bevel(px0 + 2, s - 2, tr + 3, s + row_h + 2, ix["light"], ix["dark"])
    # Footer band with a place for each footer key.
    f = g["footer"]
    c.rect(0, f, W, H, ix["band"])
    c.rect(0, f, W, f + 1, ix["light"])
    for k in range(1, FOOTER_KEYS):
        x = math.floor(W * k / FOOTER_KEYS)
        c.rect(x, f + 2, x + 1, H - 2, ix["dark"])
        c.rect(x + 1, f + 2, x + 2, H - 2, ix["light"])
    return c, palette


def bmp_bytes(canvas, palette):
    """24-bit BMP, rows bottom-up, each padded to four bytes."""
    w, h = canvas.width, canvas.height
    stride = (w * 3 + 3) & ~3
    tables = [bytearray(256) for _ in range(3)]
    for i, (r, g, b) in enumerate(palette):
        tables[0][i], tables[1][i], tables[2][i] = b, g, r
    lut = [bytes(t) for t in tables]
    data = bytearray()
    pad = bytes(stride - w * 3)
    for y in range(h - 1, -1, -1):
        row = bytes(canvas.pixels[y * w:(y + 1) * w])
        out = bytearray(w * 3)
        for k in range(3):
            out[k::3] = row.translate(lut[k])
        data += out + pad
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 3780, 3780, 0, 0)
    return header + info + bytes(data)


def check_bmp(data, canvas, palette):
    """Reads the header back and every pixel, each row from the bottom, against the drawing."""
    magic, size, _, _, offset = struct.unpack_from("<2sIHHI", data, 0)
    hsize, w, h, planes, bpp, comp, isize = struct.unpack_from("<IiiHHII", data, 14)
    stride = (w * 3 + 3) & ~3
    expect = (b"BM", len(data), 54, 40, canvas.width, canvas.height, 1, 24, 0, stride * h)
    found = (magic, size, offset, hsize, w, h, planes, bpp, comp, isize)
    if found != expect or len(data) != 54 + stride * h:
        return f"header {found} != {expect}"
    bgr = [bytes((b, g, r)) for r, g, b in palette]
    for y in range(h):
        at = offset + (h - 1 - y) * stride
        row = canvas.pixels[y * w:(y + 1) * w]
        pixels, padding = data[at:at + w * 3], data[at + w * 3:at + stride]
        if pixels != b"".join(bgr[i] for i in row) or any(padding):
            return f"row {y} differs"
    return None


# ----------------------------------------------------------------------------------- GIFs

MASK = (0, 255, 255)  # the key component's mask colour 0xFFFF00; transparent in the GIF
GIF_COLOURS = {
    "mask": MASK, "black": (0, 0, 0), "white": (255, 255, 255), "dgrey": (64, 64, 64),
    "grey": (128, 128, 128), "lgrey": (192, 192, 192), "red": (210, 40, 40),
    "dred": (128, 16, 16), "green": (40, 170, 70), "dgreen": (16, 96, 32),
    "yellow": (250, 210, 40), "orange": (235, 150, 30), "blue": (40, 100, 210),
    "navy": (0, 0, 148), "lblue": (160, 200, 245), "teal": (0, 128, 128),
    "brown": (150, 95, 45), "dbrown": (90, 55, 25), "plate": (48, 48, 48),
    "paper": (248, 248, 240),
}
GIF_PALETTE = list(GIF_COLOURS.values()) + [(0, 0, 0)] * (32 - len(GIF_COLOURS))
C = {name: i for i, name in enumerate(GIF_COLOURS)}


def lzw_encode(pixels, min_size):
    """GIF variant of LZW: codes grow from min_size + 1 to 12 bits, a clear code when full."""
    clear, eoi = 1 << min_size, (1 << min_size) + 1
    out, acc, nbits = bytearray(), 0, 0
    size, next_code, table = min_size + 1, eoi + 1, {}

    def write(code):
        nonlocal acc, nbits
        acc |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8

    write(clear)
    prefix = pixels[0]
    for k in pixels[1:]:
        key = (prefix << 8) | k
        code = table.get(key)
        if code is not None:
            prefix = code
            continue
        write(prefix)
        # The decoder adds its entry one code later, so it widens after reading this one.
        if next_code >= (1 << size) and size < 12:
            size += 1
        if next_code >= 4095:
            write(clear)
            size, next_code, table = min_size + 1, eoi + 1, {}
        else:
            table[key] = next_code
            next_code += 1
        prefix = k
    write(prefix)
    if next_code >= (1 << size) and size < 12:
        size += 1
    write(eoi)
    if nbits:
        out.append(acc & 0xFF)
    return bytes(out)


def lzw_decode(data, min_size):
    clear, eoi = 1 << min_size, (1 << min_size) + 1
    base = [bytes([i]) for i in range(clear)] + [b"", b""]
    table, size, prev, out = list(base), min_size + 1, None, bytearray()
    pos, total = 0, len(data) * 8
    while pos + size <= total:
        word = int.from_bytes(data[pos // 8:pos // 8 + 3], "little")
        code = (word >> (pos % 8)) & ((1 << size) - 1)
        pos += size
        if code == clear:
            table, size, prev = list(base), min_size + 1, None
            continue
        if code == eoi:
            return bytes(out)
        if prev is None:
            if code >= clear:
                raise ValueError("first code after clear is no colour")
            entry = table[code]
        elif code < len(table):
            entry = table[code]
            if len(table) < 4096:
                table.append(prev + entry[:1])
        elif code == len(table):
            entry = prev + prev[:1]
            table.append(entry)
        else:
            raise ValueError(f"code {code} beyond table {len(table)}")
        if len(table) == (1 << size) and size < 12:
            size += 1
        out += entry
        prev = entry
    raise ValueError("no end code")


def gif_bytes(canvas):
    """GIF89a with a 32-colour global palette; index 0 is transparent."""
    w, h = canvas.width, canvas.height
    min_size = 5
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", w, h, 0x80 | (4 << 4) | 4, 0, 0)
    for rgb in GIF_PALETTE:
        out += bytes(rgb)
    out += bytes((0x21, 0xF9, 4, 0x01, 0, 0, C["mask"], 0))
    out += b"\x2c" + struct.pack("<HHHHB", 0, 0, w, h, 0)
    out.append(min_size)
    data = lzw_encode(bytes(canvas.pixels), min_size)
    for i in range(0, len(data), 255):
        block = data[i:i + 255]
        out.append(len(block))
        out += block
    out += b"\x00\x3b"
    return bytes(out)


def check_gif(data, canvas):
    """Walks the file's blocks and decodes the image back to its palette indices."""
    if data[:6] != b"GIF89a":
        return "signature"
    w, h, packed = struct.unpack_from("<HHB", data, 6)
    if (w, h) != (canvas.width, canvas.height) or packed != 0xC4:
        return f"screen {w}x{h} packed {packed:#x}"
    pos = 13 + 3 * 32
    if data[pos:pos + 3] != b"\x21\xf9\x04" or data[pos + 3] != 1 or data[pos + 6] != C["mask"]:
        return "graphic control extension"
    pos += 8
    if data[pos] != 0x2C or struct.unpack_from("<HHHHB", data, pos + 1) != (0, 0, w, h, 0):
        return "image descriptor"
    pos += 10
    min_size, pos, stream = data[pos], pos + 1, bytearray()
    while data[pos]:
        stream += data[pos + 1:pos + 1 + data[pos]]
        pos += 1 + data[pos]
    if data[pos + 1:] != b"\x3b":
        return "trailer"
    try:
        pixels = lzw_decode(bytes(stream), min_size)
    except ValueError as e:
        return f"LZW: {e}"
    return None if pixels == bytes(canvas.pixels) else "decoded pixels differ"


# ---------------------------------------------------------------------------------- icons

KEY_DESIGN = (116, 100)  # a footer key at 1280 pixels: 19200 / FOOTER_KEYS twips wide


def footer_key_size(res):
    hr, vr = RATIOS[res]
    return math.floor(19200 * hr / FOOTER_KEYS / TWIPS_PER_PIXEL), math.floor(100 * vr)


def label_plate(p, text, scale, plate="plate"):
    p.boxed(6, 74, 110, 97, C[plate], C["black"])
    while scale > 1 and (text_width(text, scale) > p.c.width - 8 or 7 * scale > 23 * p.sy - 3):
        scale -= 1
    p.centred_text(58, 85.5, text, C["white"], scale)


def draw_overview(p):
    p.boxed(18, 6, 98, 68, C["paper"], C["black"])
    p.line(25, 11, 25, 63, C["black"])
    for y, length in ((13, 62), (25, 40), (37, 54), (49, 26)):
        p.boxed(26, y, 26 + length, y + 9, C["blue"], C["navy"])


def draw_speed(p):
    p.ellipse(58, 62, 46, C["black"], a0=0, a1=180)
    p.ellipse(58, 62, 43, C["white"], a0=0, a1=180)
    for colour, a0, a1 in (("green", 120, 180), ("yellow", 60, 120), ("red", 0, 60)):
        p.ellipse(58, 62, 40, C[colour], inner=0.72, a0=a0, a1=a1)
    angle = math.radians(40)
    p.line(58, 62, 58 + 36 * math.cos(angle), 62 - 36 * math.sin(angle), C["dred"], 4)
    p.ellipse(58, 62, 6, C["black"])
    p.rect(10, 62, 106, 66, C["black"])


def draw_clock(p):
    p.ellipse(58, 38, 32, C["black"])
    p.ellipse(58, 38, 28, C["white"])
    for a in range(0, 360, 30):
        r0 = 21 if a % 90 else 18
        p.line(58 + r0 * math.cos(math.radians(a)), 38 - r0 * math.sin(math.radians(a)),
               58 + 25 * math.cos(math.radians(a)), 38 - 25 * math.sin(math.radians(a)),
               C["black"], 2 if a % 90 == 0 else 1)
    p.line(58, 38, 58 - 12, 38 - 8, C["black"], 4)  # ten past ten
    p.line(58, 38, 58 + 14, 38 - 16, C["navy"], 3)
    p.ellipse(58, 38, 4, C["red"])


def draw_alarm(p):
    p.polygon([(58, 4), (100, 70), (16, 70)], C["black"])
    p.polygon([(58, 13), (91, 65), (25, 65)], C["yellow"])
    p.rect(54, 28, 62, 50, C["black"])
    p.rect(54, 55, 62, 62, C["black"])


def draw_print(p):
    p.boxed(32, 6, 84, 30, C["paper"], C["black"])
    p.boxed(16, 26, 100, 56, C["grey"], C["dgrey"], 2)
    p.rect(22, 44, 94, 48, C["black"])
    p.rect(86, 32, 93, 37, C["green"])
    p.boxed(30, 46, 86, 72, C["paper"], C["black"])
    for y in (54, 60, 66):
        p.rect(36, y, 80, y + 2, C["grey"])


def draw_trend(p):
    p.line(20, 6, 20, 66, C["black"], 2)
    p.line(20, 66, 104, 66, C["black"], 2)
    points = [(26, 58), (40, 44), (54, 50), (70, 28), (84, 36), (100, 12)]
    p.polyline(points, C["red"], 3)
    for x, y in points:
        p.ellipse(x, y, 3.5, C["dred"])


def draw_report(p):
    p.polygon([(30, 5), (78, 5), (90, 17), (90, 71), (30, 71)], C["paper"])
    p.polyline([(30, 5), (78, 5), (90, 17), (90, 71), (30, 71), (30, 5)], C["black"])
    p.polygon([(78, 5), (78, 17), (90, 17)], C["lgrey"])
    p.polyline([(78, 5), (78, 17), (90, 17)], C["black"])
    for y in (24, 32, 40, 48, 56, 64):
        p.rect(37, y, 83 if y % 16 else 66, y + 2, C["grey"])


def draw_help(p):
    p.ellipse(58, 38, 32, C["navy"])
    p.ellipse(58, 38, 29, C["blue"])
    p.centred_text(58, 38, "?", C["white"], max(1, round(5 * min(p.sx, p.sy))))


def draw_machine(p):
    p.boxed(20, 10, 96, 52, C["lgrey"], C["dgrey"], 2)
    p.boxed(27, 17, 52, 38, C["teal"], C["black"])
    p.rect(30, 42, 50, 46, C["green"])
    for a in range(0, 360, 45):  # a gear: eight teeth around a wheel
        t = math.radians(a)
        cx, cy = 74 + 14 * math.cos(t), 31 - 14 * math.sin(t)
        p.rect(cx - 3.5, cy - 3.5, cx + 3.5, cy + 3.5, C["dgrey"])
    p.ellipse(74, 31, 12, C["dgrey"])
    p.ellipse(74, 31, 9, C["grey"])
    p.ellipse(74, 31, 4, C["dgrey"])
    p.rect(28, 52, 34, 57, C["dgrey"])
    p.rect(82, 52, 88, 57, C["dgrey"])
    p.boxed(8, 57, 108, 68, C["dgrey"], C["black"])
    for x in (16, 37, 58, 79, 100):
        p.ellipse(x, 62.5, 3.5, C["lgrey"])


def draw_exit(p):
    p.rect(22, 4, 66, 70, C["dbrown"])
    p.rect(27, 9, 61, 70, C["black"])
    p.polygon([(27, 9), (45, 15), (45, 72), (27, 70)], C["brown"])
    p.ellipse(41, 43, 2.5, C["yellow"])
    arrow = [(52, 31), (80, 31), (80, 20), (106, 38), (80, 56), (80, 45), (52, 45)]
    p.polygon(arrow, C["dgreen"])
    p.polygon([(55, 34), (83, 34), (83, 26), (101, 38), (83, 50), (83, 42), (55, 42)], C["green"])


def draw_empty(p):
    p.c.bevel(3, 3, p.c.width - 3, p.c.height - 3, C["grey"], C["white"])


def footer_icon(size, draw, label=None, plate="plate", largest=None):
    """A footer key picture on a transparent ground; the label scale is the same for every
    key of a class unless a larger one is asked for (the machine designation)."""
    c = Canvas(size[0], size[1], C["mask"])
    p = Mapped(c, *KEY_DESIGN)
    draw(p)
    if label:
        label_plate(p, label, largest or (2 if size[0] >= 110 else 1), plate)
    return c


FOOTER_ICONS = (
    ("F_Overview", "OVERVIEW", draw_overview),
    ("F_Speed", "SPEED", draw_speed),
    ("F_Shift", "SHIFT", draw_clock),
    ("F_Alarm", "ALARM", draw_alarm),
    ("F_Print", "PRINT", draw_print),
    ("F_Trend", "TREND", draw_trend),
    ("F_Report", "REPORT", draw_report),
    ("F_Help", "HELP", draw_help),
    ("F_Machine", "MACHINE", draw_machine),
)


def archive_icon(res):
    """The archive key: a calendar page in a folder, with the dots of "more"."""
    # Key 8's own size: keys 2 to 8 keep their design width (43 pixels) scaled by the class's
    # ratio, and key 1's height.
    w = 43 if res == 1280 else math.floor(43 * RATIOS[res][0])
    h = 27 if res == 800 else 44
    c = Canvas(w, h, C["mask"])
    p = Mapped(c, 43, 44)
    p.rect(3, 9, 17, 14, C["orange"])
    p.boxed(3, 12, 41, 41, C["orange"], C["dbrown"])
    p.boxed(8, 4, 34, 31, C["paper"], C["black"])
    p.rect(8.5, 4.5, 33.5, 11, C["red"])
    for x in (13, 27):
        p.rect(x, 1, x + 3, 8, C["dgrey"])
    for gy in (14, 20):
        for n, gx in enumerate((11, 18, 25)):
            p.rect(gx, gy, gx + 5, gy + 4, C["red"] if (gy, n) == (20, 1) else C["grey"])
    p.polygon([(3, 25), (41, 25), (41, 41), (3, 41)], C["yellow"])
    p.frame(3, 25, 41, 41, C["dbrown"])
    dot = max(2, round(4 * p.sx))
    for x in (19, 27, 35):
        left = round(x * p.sx - dot / 2)
        top = round(34 * p.sy - dot / 2)
        c.rect(left, top, left + dot, top + dot, C["black"])
    return c


# ----------------------------------------------------------------------------- layout file

def layout_file():
    lines = [
        "; Layout of the Rotavist control: pictures of footer keys F1 to F9 and, per machine,",
        "; which of them are in use. The footer pictures have no resolution suffix: one picture,",
        "; drawn at the footer key size of the 1024 screen, serves every screen width.",
        "; F9 is the machine-symbol key: with more than one machine on the line the control shows",
        "; Standard\\Machinesymbol_<designation>_<width>.gif there instead of the name below.",
        "; Remade by tools/make_sample_pictures.py.",
        "[Footer]",
    ]
    lines += [f"F{i}=Standard\\{name}.gif" for i, (name, _, _) in enumerate(FOOTER_ICONS, 1)]
    for machine, values in MACHINE_KEYS.items():
        lines += ["", f"[Machine{machine}]"]
        lines += [f"F{i}={v}" for i, v in enumerate(values, 1) if v is not None]
    return ("\r\n".join(lines) + "\r\n").encode("ascii")


def check_layout(data, root):
    """Reads the layout file as the control's reader does and checks every named picture."""
    if b"\n" in data.replace(b"\r\n", b"") or b"\r" in data.replace(b"\r\n", b""):
        return "line ends are not all CR LF"
    lines = data.decode("ascii").split("\r\n")[:-1]

    def entry(section, name):
        try:
            start = [l.upper() for l in lines].index(f"[{section.upper()}]") + 1
        except ValueError:
            return None
        for line in lines[start:]:
            if line.startswith("["):
                break
            if line[:len(name) + 1].upper() == f"{name.upper()}=":
                return line[len(name) + 1:]
        return None

    for i in range(1, len(FOOTER_ICONS) + 1):
        name = entry("Footer", f"F{i}")
        if not name or not (root / name.replace("\\", "/")).is_file():
            return f"[Footer] F{i}={name!r} names no written picture"
    for machine, values in MACHINE_KEYS.items():
        for i, v in enumerate(values, 1):
            if entry(f"Machine{machine}", f"F{i}") != v:
                return f"[Machine{machine}] F{i} does not read back as {v!r}"
    return None


# ------------------------------------------------------------------------------------ main

def pictures():
    """Every picture as (relative path, canvas, palette or None for a GIF)."""
    for res in CLASSES:
        for letter, grey in (("F", False), ("H", True)):
            canvas, palette = background(res, grey)
            yield f"Rotavist/Rotavist_{letter}_{res}.bmp", canvas, palette
        yield f"Rotavist/RotavistMore_{res}.gif", archive_icon(res), None
        size = footer_key_size(res)
        yield f"Standard/empty_{res}.gif", footer_icon(size, draw_empty), None
        yield f"Standard/F_Exit_{res}.gif", footer_icon(size, draw_exit, "EXIT", "dred"), None
        for machine in MACHINES:
            icon = footer_icon(size, draw_machine, machine, largest=3)
            yield f"Standard/Machinesymbol_{machine}_{res}.gif", icon, None
    size = footer_key_size(FOOTER_CLASS)
    for name, label, draw in FOOTER_ICONS:
        yield f"Standard/{name}.gif", footer_icon(size, draw, label), None


def main():
    default = pathlib.Path(__file__).resolve().parent.parent / "sample" / "components"
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=pathlib.Path, default=default,
                        help="components folder to write into (default: %(default)s)")
    args = parser.parse_args()
    problems = []
    for relative, canvas, palette in pictures():
        path = args.out / relative
        path.parent.mkdir(parents=True, exist_ok=True)
        data = bmp_bytes(canvas, palette) if palette else gif_bytes(canvas)
        path.write_bytes(data)
        back = path.read_bytes()
        problem = check_bmp(back, canvas, palette) if palette else check_gif(back, canvas)
        if problem:
            problems.append(f"{relative}: {problem}")
        print(f"{relative:40} {canvas.width:5} x {canvas.height:<5} {len(back):9} bytes")
    ini = args.out / "Rotavist" / "Rotavist.ini"
    ini.write_bytes(layout_file())
    problem = check_layout(ini.read_bytes(), args.out)
    if problem:
        problems.append(f"Rotavist/Rotavist.ini: {problem}")
    print(f"{'Rotavist/Rotavist.ini':56} {ini.stat().st_size:9} bytes")
    for problem in problems:
        print(f"error: {problem}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
