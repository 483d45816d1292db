#!/usr/bin/env python3
"""Draws the program's own smiley set and emoticon pictures.

  scripts/make-artwork.py [resources folder]

writes "Smiley Sets/defaultsmileys.png" (13 faces in 16 colours, 44 x 44 cells on a
45-pixel grid, colour c in row c), "Emoticons/<name>.png" (32 x 32: the picture the emoji font, through pango-view, draws
for the emoticon's code point, so that a bubble shows what the chat log shows; a drawn
face or badge where the font or the tool is missing), and for the prop
editor "Interface Graphics/ColorSelect1.png" and "ColorSelect2.png" (the 200 x 52 colour
strips: every hue and grey, and the 256 colours of 8-bit props) and the 24 x 24 tool
icons "Interface Graphics/tool-<name>.png" below the folder
(default: resources/ of the tree). Needs only the Python standard library (and, for the
emoticons, pango-view with the emoji font); the output is the same on every run with the
same font, so the pictures in the tree can be checked against the script.
"""
import math
import os
import struct
import sys
import zlib


def write_png(path, width, height, rgba):
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        raw += rgba[y * width * 4:(y + 1) * width * 4]

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".tmp", "wb") as f:
        f.write(png)
    os.replace(path + ".tmp", path)


INK = (40, 28, 20)
WHITE = (255, 255, 255)
RED = (220, 40, 50)


def seg_dist(px, py, ax, ay, bx, by):
    vx, vy, wx, wy = bx - ax, by - ay, px - ax, py - ay
    t = max(0.0, min(1.0, (wx * vx + wy * vy) / (vx * vx + vy * vy or 1)))
    return math.hypot(wx - t * vx, wy - t * vy)


def arc_dist(px, py, cx, cy, r, a0, a1):
    """Distance to a circular arc from angle a0 to a1 (radians, y down)."""
    a = math.atan2(py - cy, px - cx)
    if a0 <= a <= a1:
        return abs(math.hypot(px - cx, py - cy) - r)
    return min(math.hypot(px - cx - r * math.cos(b), py - cy - r * math.sin(b)) for b in (a0, a1))


def face_layer(kind, x, y, s):
    """What a face of this kind shows at (x, y) in a unit cell scaled by s: None or a colour."""
    cx = cy = 0.5
    u, v = x - cx, y - cy
    lw = 0.035
    eye_y = -0.08
    eyes = [(-0.13, eye_y), (0.13, eye_y)]

    def dot(ex, ey, r):
        return math.hypot(u - ex, v - ey) < r

    def line(ax, ay, bx, by, w=lw):
        return seg_dist(u, v, ax, ay, bx, by) < w

    def arc(r, a0, a1, oy=0.0, w=lw):
        return arc_dist(u, v, 0, oy, r, a0, a1) < w

    pi = math.pi
    # the features, first match wins
    if kind == 12:  # sunglasses
        if any(abs(u - ex) < 0.11 and abs(v - ey) < 0.06 for ex, ey in eyes) or line(-0.25, eye_y, 0.25, eye_y, 0.02):
            return INK
    elif kind in (4,):  # wink: the right eye closed
        if dot(*eyes[0], 0.045) or line(0.07, eye_y, 0.19, eye_y):
            return INK
    elif kind in (7, 10):  # closed eyes
        if seg_dist(u, v, -0.19, eye_y, -0.07, eye_y) < lw or seg_dist(u, v, 0.07, eye_y, 0.19, eye_y) < lw:
            return INK
    else:
        if any(dot(ex, ey, 0.045) for ex, ey in eyes):
            return INK
    if kind == 8 and (line(-0.22, -0.22, -0.06, -0.15) or line(0.22, -0.22, 0.06, -0.15)):
        return INK  # angry brows
    if kind == 9 and math.hypot(u + 0.15, v - 0.05) < 0.04:
        return (90, 160, 255)  # a tear
    # the mouth
    if kind in (0, 4, 12):
        return INK if arc(0.22, 0.2 * pi, 0.8 * pi, 0.0) else None
    if kind in (1, 10):  # open grin
        if v > 0.06 and math.hypot(u, v - 0.06) < 0.24:
            return INK if math.hypot(u, v - 0.06) > 0.2 or abs(v - 0.06) < lw else WHITE
        return None
    if kind == 2:
        return INK if line(-0.14, 0.18, 0.14, 0.18) else None
    if kind in (3, 8, 9):
        return INK if arc(0.2, 1.2 * pi - 2 * pi, -0.2 * pi, 0.4) else None
    if kind == 5:
        r = math.hypot(u, v - 0.2)
        return INK if r < 0.1 and r > 0.1 - 2 * lw else None
    if kind == 6:  # tongue out
        if math.hypot(u - 0.04, v - 0.22) < 0.08 and v > 0.17:
            return RED
        return INK if line(-0.16, 0.17, 0.16, 0.17) else None
    if kind == 7:  # asleep: a small o
        return INK if abs(math.hypot(u, v - 0.2) - 0.05) < lw * 0.8 else None
    if kind == 11:  # kiss
        return RED if math.hypot(u - 0.02, v - 0.2) < 0.055 else None
    return None


def render_face(kind, size, tint, margin=1.0):
    """RGBA rows of one smiley of this size, tinted, with 4 x 4 samples a pixel."""
    out = bytearray(size * size * 4)
    r_body = 0.5 - margin / size
    for py in range(size):
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(4):
                for sx in range(4):
                    x = (px + (sx + 0.5) / 4) / size
                    y = (py + (sy + 0.5) / 4) / size
                    d = math.hypot(x - 0.5, y - 0.5)
                    if d > r_body:
                        continue
                    if d > r_body - 1.6 / size:
                        col = INK
                    else:
                        col = face_layer(kind, x, y, size)
                        if col is None:
                            # a little light from the top left
                            shade = 1.08 - 0.35 * math.hypot(x - 0.38, y - 0.36)
                            col = tuple(min(255, int(c * shade)) for c in tint)
                    acc[0] += col[0]
                    acc[1] += col[1]
                    acc[2] += col[2]
                    acc[3] += 1
            if acc[3]:
                o = (py * size + px) * 4
                out[o:o + 4] = bytes((int(acc[0] / acc[3]), int(acc[1] / acc[3]), int(acc[2] / acc[3]),
                                      int(255 * acc[3] / 16)))
    return out


COLOURS = [(255, 221, 60), (255, 160, 40), (255, 100, 80), (235, 80, 150), (190, 100, 230), (130, 110, 240),
           (80, 150, 255), (60, 200, 230), (60, 210, 160), (110, 210, 80), (180, 220, 60), (200, 170, 120),
           (160, 120, 90), (200, 200, 200), (130, 130, 140), (250, 200, 190)]


def smiley_sheet(path):
    width, height = 13 * 45, 16 * 45
    sheet = bytearray(width * height * 4)
    for colour, tint in enumerate(COLOURS):
        for face in range(13):
            cell = render_face(face, 44, tint)
            x0, y0 = 45 * face, 45 * colour
            for row in range(44):
                o = ((y0 + row) * width + x0) * 4
                sheet[o:o + 44 * 4] = cell[row * 44 * 4:(row + 1) * 44 * 4]
    write_png(path, width, height, sheet)


# name -> (face kind, tint); names not listed get a badge of their own hue
EMOTICON_FACES = {
    "smile": 0, "grin": 1, "joy": 10, "rofl": 10, "wink": 4, "heart_eyes": 0, "kiss": 11, "tongue": 6,
    "thinking": 2, "neutral": 2, "sad": 3, "cry": 9, "rage": 8, "shocked": 5, "cool": 12, "sleep": 7,
    "sick": 3, "love": 11, "halo": 0, "starstruck": 1, "crazy": 6, "hug": 0, "devil": 8, "party": 1,
    "eyeroll": 2, "swearing": 8, "clown": 1, "dog": 0, "cat": 0, "man_dancing": 1, "woman_dancing": 1,
    "skull": 5, "zzz": 7,
}
BUILT_IN = ("smile grin joy rofl wink heart_eyes kiss tongue thinking neutral sad cry poop rage shocked cool "
            "sleep sick love heart broken_heart thumbsup thumbsdown ok clap pray wave fire star 100 halo "
            "starstruck crazy hug devil party muscle handshake peace eyeroll skull clown eyes zzz music "
            "man_dancing woman_dancing swearing dog cat").split()
EXTRA = "mail nomail outbox envelope lock key check trash house".split()
TINTS = {"sick": (150, 210, 90), "rage": (240, 90, 60), "devil": (170, 80, 200), "swearing": (230, 60, 60),
         "skull": (235, 235, 235), "dog": (200, 150, 100), "cat": (240, 170, 80), "clown": (250, 250, 250)}


def heart(x, y):
    u, v = (x - 0.5) * 2.4, (0.42 - y) * 2.4
    return (u * u + v * v - 1) ** 3 - u * u * v ** 3 <= 0


def star(x, y):
    u, v = x - 0.5, y - 0.52
    a = math.atan2(v, u) + math.pi / 2
    r = math.hypot(u, v)
    k = (a % (2 * math.pi / 5)) / (2 * math.pi / 5)
    edge = 0.2 + 0.26 * abs(1 - 2 * k)
    return r < edge


def badge(name, index, size=32):
    out = bytearray(size * size * 4)
    hue = (index * 47) % 360
    c = [int(255 * max(0, min(1, abs(((hue / 60 + o) % 6) - 3) - 1))) for o in (0, 4, 2)]
    shape = heart if name in ("heart", "broken_heart") else star if name == "star" else None
    fill = (220, 40, 60) if shape is heart else (250, 200, 40) if shape is star else tuple(c)
    for py in range(size):
        for px in range(size):
            n = 0
            for sy in range(4):
                for sx in range(4):
                    x = (px + (sx + 0.5) / 4) / size
                    y = (py + (sy + 0.5) / 4) / size
                    inside = shape(x, y) if shape else (abs(x - 0.5) < 0.42 and abs(y - 0.5) < 0.42 and
                                                        math.hypot(max(abs(x - 0.5) - 0.3, 0), max(abs(y - 0.5) - 0.3, 0)) < 0.12)
                    if name == "broken_heart" and abs((x - 0.5) - 0.15 * math.sin(y * 18)) < 0.03:
                        inside = False
                    n += inside
            if n:
                o = (py * size + px) * 4
                out[o:o + 4] = bytes(fill + (int(255 * n / 16),))
    # a mark in the middle so that badges of like hue differ
    for k in range(index % 4 + 1):
        x0 = 10 + k * 4
        for yy in range(14, 18):
            o = (yy * size + x0) * 4
            if shape is None:
                out[o:o + 4] = bytes((255, 255, 255, 255))
    return out


# The code point each emoticon stands for, as the chat log writes it.
CODE_POINTS = {
    "smile": 0x1F60A, "grin": 0x1F601, "joy": 0x1F602, "rofl": 0x1F923, "wink": 0x1F609, "heart_eyes": 0x1F60D,
    "kiss": 0x1F618, "tongue": 0x1F61B, "thinking": 0x1F914, "neutral": 0x1F610, "sad": 0x1F61E, "cry": 0x1F622,
    "poop": 0x1F4A9, "rage": 0x1F621, "shocked": 0x1F632, "cool": 0x1F60E, "sleep": 0x1F634, "sick": 0x1F922,
    "love": 0x1F970, "heart": 0x2764, "broken_heart": 0x1F494, "thumbsup": 0x1F44D, "thumbsdown": 0x1F44E,
    "ok": 0x1F44C, "clap": 0x1F44F, "pray": 0x1F64F, "wave": 0x1F44B, "fire": 0x1F525, "star": 0x2B50,
    "100": 0x1F4AF, "halo": 0x1F607, "starstruck": 0x1F929, "crazy": 0x1F61C, "hug": 0x1F917, "devil": 0x1F608,
    "party": 0x1F389, "muscle": 0x1F4AA, "handshake": 0x1F91D, "peace": 0x270C, "eyeroll": 0x1F644,
    "skull": 0x1F480, "clown": 0x1F921, "eyes": 0x1F440, "zzz": 0x1F4A4, "music": 0x1F3B5, "man_dancing": 0x1F57A,
    "woman_dancing": 0x1F483, "swearing": 0x1F92C, "dog": 0x1F436, "cat": 0x1F431, "mail": 0x1F4EC,
    "nomail": 0x1F4ED, "outbox": 0x1F4E4, "envelope": 0x2709, "lock": 0x1F512, "key": 0x1F511, "check": 0x2705,
    "trash": 0x1F5D1, "house": 0x1F3E0,
}
EMOJI_FONT = "Noto Color Emoji"


def read_png(path):
    """An 8-bit RGBA, non-interlaced PNG as (width, height, rgba bytes)."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour != 6:
                raise ValueError(path + ": not 8-bit RGBA")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride, out = zlib.decompress(idat), width * 4, bytearray()
    prev = bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b, c = prev[i], prev[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        out += line
        prev = line
    return width, height, out


def emoji_picture(name, size=32, inner=30):
    """The emoticon as the emoji font draws its code point (through pango-view), cut to its
    ink, centred and scaled into the cell; None when the tool is missing or draws nothing."""
    import shutil
    import subprocess
    import tempfile
    if name not in CODE_POINTS or not shutil.which("pango-view"):
        return None
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "e.png")
        done = subprocess.run(["pango-view", "--no-display", "--font=" + EMOJI_FONT + " 40", "--margin=0",
                               "--background=transparent", "-t", chr(CODE_POINTS[name]), "-o", out],
                              capture_output=True)
        if done.returncode != 0 or not os.path.exists(out):
            return None
        w, h, px = read_png(out)
    inked = [(x, y) for y in range(h) for x in range(w) if px[(y * w + x) * 4 + 3]]
    if not inked:
        return None
    x0, x1 = min(x for x, _ in inked), max(x for x, _ in inked) + 1
    y0, y1 = min(y for _, y in inked), max(y for _, y in inked) + 1
    side = max(x1 - x0, y1 - y0)
    cx, cy = (x0 + x1) / 2 - side / 2, (y0 + y1) / 2 - side / 2
    cell = bytearray(size * size * 4)
    off = (size - inner) // 2
    for ty in range(inner):
        for tx in range(inner):
            # Box filter over the source pixels under the target pixel, in premultiplied alpha.
            sx0, sx1 = cx + tx * side / inner, cx + (tx + 1) * side / inner
            sy0, sy1 = cy + ty * side / inner, cy + (ty + 1) * side / inner
            acc, n = [0.0, 0.0, 0.0, 0.0], 0
            for sy in range(int(math.floor(sy0)), int(math.ceil(sy1))):
                for sx in range(int(math.floor(sx0)), int(math.ceil(sx1))):
                    n += 1
                    if 0 <= sx < w and 0 <= sy < h:
                        o = (sy * w + sx) * 4
                        a = px[o + 3] / 255
                        acc[0] += px[o] * a
                        acc[1] += px[o + 1] * a
                        acc[2] += px[o + 2] * a
                        acc[3] += a
            if n and acc[3] > 0:
                o = ((ty + off) * size + tx + off) * 4
                cell[o:o + 4] = bytes((round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]),
                                       round(255 * acc[3] / n)))
    return cell


def emoticons(folder):
    for index, name in enumerate(BUILT_IN + EXTRA):
        pixels = emoji_picture(name)
        if pixels is None and name in EMOTICON_FACES:
            pixels = render_face(EMOTICON_FACES[name], 32, TINTS.get(name, (255, 214, 50)))
        elif pixels is None:
            pixels = badge(name, index)
        write_png(os.path.join(folder, name + ".png"), 32, 32, pixels)


def padlock(locked):
    """An 18 x 18 padlock: a body with a keyhole and a shackle, closed (dark red) or open
    to the right (green)."""
    size = 18
    body = (170, 30, 30) if locked else (40, 140, 60)
    px = [[(0, 0, 0, 0)] * size for _ in range(size)]
    for y in range(8, 17):
        for x in range(3, 15):
            edge = x in (3, 14) or y in (8, 16)
            r, g, b = body
            px[y][x] = (r // 2, g // 2, b // 2, 255) if edge else (r, g, b, 255)
    for y in range(11, 14):
        px[y][8] = px[y][9] = (20, 20, 20, 255)
    # The shackle: an arch over the body, its right leg lifted out of it when open.
    lift = 0 if locked else 3
    for x in range(5, 13):
        px[1 + (lift if x > 8 else 0)][x] = (90, 90, 90, 255)
    for y in range(2, 8):
        px[y][5] = (90, 90, 90, 255)
        if y + lift < 8 or locked:
            px[min(y + lift, 7)][12] = (90, 90, 90, 255)
    if not locked:
        for y in range(1, 4):
            px[y][12] = (0, 0, 0, 0)
    flat = []
    for row in px:
        for p in row:
            flat.extend(p)
    return size, size, bytes(flat)


def hsv(h, s, v):
    i = int(h * 6) % 6
    f = h * 6 - int(h * 6)
    p, q, t = v * (1 - s), v * (1 - f * s), v * (1 - (1 - f) * s)
    return [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i]


def palette8():
    table = [(r, g, b) for b in (255, 170, 85, 0) for g in (255, 223, 191, 159, 127, 95, 63, 31, 0)
             for r in (255, 204, 153, 102, 51, 0)]
    for index, grey in ((54, 0xEE), (55, 0xDD), (56, 0xCC), (57, 0xBB), (76, 0xAA), (113, 0x99), (114, 0x88),
                        (115, 0x77), (116, 0x66), (153, 0x55), (172, 0x44), (173, 0x33), (174, 0x22), (175, 0x11)):
        table.insert(index, (grey, grey, grey))
    return table + [(0, 0, 0)] * (256 - len(table))


def color_strips(folder):
    w, h = 200, 52
    full = bytearray()
    for y in range(h):
        for x in range(w):
            if x >= 184:
                g = round(255 * (1 - y / (h - 1)))
                c = (g, g, g)
            else:
                r, g, b = hsv(x / 184, 1, 1)
                half = (h - 1) / 2
                if y <= half:
                    k = y / half
                    r, g, b = (1 - k) + k * r, (1 - k) + k * g, (1 - k) + k * b
                else:
                    k = (y - half) / half
                    r, g, b = r * (1 - k), g * (1 - k), b * (1 - k)
                c = (round(r * 255), round(g * 255), round(b * 255))
            full += bytes((*c, 255))
    write_png(os.path.join(folder, "ColorSelect1.png"), w, h, full)
    table = palette8()
    cells = bytearray()
    for y in range(h):
        for x in range(w):
            cells += bytes((*table[(y * 8 // h) * 32 + x * 32 // w], 255))
    write_png(os.path.join(folder, "ColorSelect2.png"), w, h, cells)


def tool_icon(name):
    s = 24
    px = bytearray(s * s * 4)

    def shape(x, y):
        cx, cy = x + 0.5, y + 0.5
        if name == "pencil":
            return seg_dist(cx, cy, 5, 19, 19, 5) < 2.2 and not (cx < 7.5 and cy > 16.5)
        if name == "paintbrush":
            return seg_dist(cx, cy, 9, 15, 20, 4) < 1.3 or math.hypot(cx - 6.5, cy - 17.5) < 3.6
        if name == "eraser":
            return abs((cx - cy) * 0.7071) < 9 and abs((cx + cy - 24) * 0.7071) < 4.5
        if name == "bucket-fill":
            return (abs(cx - 11) < 6 and abs(cy - 14) < 5) or math.hypot(cx - 19.5, cy - 19) < 2.2
        if name == "rect-select":
            edge = (cx < 5 or cx > 19 or cy < 5 or cy > 19) and 3 < cx < 21 and 3 < cy < 21
            return edge and (int(cx) + int(cy)) // 3 % 2 == 0
        if name == "color-picker":
            return seg_dist(cx, cy, 5, 19, 15, 9) < 1.6 or math.hypot(cx - 17, cy - 7) < 3.6
        if name == "move":
            return seg_dist(cx, cy, 3, 12, 21, 12) < 1.2 or seg_dist(cx, cy, 12, 3, 12, 21) < 1.2 or \
                abs(cx - 12) + abs(cy - 4) < 4 and cy < 6 or abs(cx - 12) + abs(cy - 20) < 4 and cy > 18
        if name == "zoom":
            return abs(math.hypot(cx - 10, cy - 10) - 6) < 1.4 or seg_dist(cx, cy, 15, 15, 21, 21) < 2
        return False

    for y in range(s):
        for x in range(s):
            if shape(x, y):
                px[(y * s + x) * 4:(y * s + x) * 4 + 4] = bytes((*INK, 255))
    return px


def editor_artwork(folder):
    color_strips(folder)
    for name in ("pencil", "paintbrush", "eraser", "bucket-fill", "rect-select", "color-picker", "move", "zoom"):
        write_png(os.path.join(folder, "tool-" + name + ".png"), 24, 24, tool_icon(name))


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                                              "resources")
    smiley_sheet(os.path.join(root, "Smiley Sets", "defaultsmileys.png"))
    emoticons(os.path.join(root, "Emoticons"))
    for name, locked in (("locked.png", True), ("lockable.png", False)):
        w, h, pixels = padlock(locked)
        write_png(os.path.join(root, "Interface Graphics", name), w, h, pixels)
    editor_artwork(os.path.join(root, "Interface Graphics"))


if __name__ == "__main__":
    main()
