#!/usr/bin/env python3
"""Draws the program's own tab status icons, unread badges and the five toolbar icons
that had no picture yet, into resources/Interface Graphics. Standard library only:
shapes are rendered four times over and averaged, then written as RGBA PNG files.

Run from the tree's root: scripts/make-tab-toolbar-art.py
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "resources", "Interface Graphics")
SS = 4  # samples per pixel side


def png(path, w, h, pixels):
    raw = b"".join(b"\x00" + bytes(sum((list(pixels[y * w + x]) for x in range(w)), [])) for y in range(h))

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def render(w, h, shader):
    """shader(x, y) in pixel units gives (r, g, b, a) or None; averaged over samples."""
    out = []
    for py in range(h):
        for px in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    c = shader(px + (sx + 0.5) / SS, py + (sy + 0.5) / SS)
                    if c:
                        a = c[3] / 255.0
                        acc[0] += c[0] * a
                        acc[1] += c[1] * a
                        acc[2] += c[2] * a
                        acc[3] += a
            n = SS * SS
            a = acc[3] / n
            if a <= 0:
                out.append((0, 0, 0, 0))
            else:
                out.append((round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]), round(a * 255)))
    return out


def layers(*shaders):
    def f(x, y):
        col = None
        for s in shaders:
            c = s(x, y)
            if c:
                col = c
        return col
    return f


def disc(cx, cy, r, col):
    return lambda x, y: col if (x - cx) ** 2 + (y - cy) ** 2 <= r * r else None


def ring(cx, cy, r1, r2, col):
    return lambda x, y: col if r1 * r1 <= (x - cx) ** 2 + (y - cy) ** 2 <= r2 * r2 else None


def rect(x0, y0, x1, y1, col):
    return lambda x, y: col if x0 <= x <= x1 and y0 <= y <= y1 else None


def seg(ax, ay, bx, by, width, col):
    def f(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / float(dx * dx + dy * dy)))
        qx, qy = ax + t * dx, ay + t * dy
        return col if (x - qx) ** 2 + (y - qy) ** 2 <= (width / 2.0) ** 2 else None
    return f


def poly(points, col):
    def f(x, y):
        inside = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                inside = not inside
            j = i
        return col if inside else None
    return f


WHITE = (255, 255, 255, 255)
DARK = (60, 60, 60, 255)


def status_icon(name, fill, mark=None):
    shapes = [disc(8, 8, 6.5, (40, 40, 40, 120)), disc(8, 8, 5.8, fill), disc(6.3, 6.0, 2.0, (255, 255, 255, 110))]
    if mark:
        shapes += mark
    png(os.path.join(OUT, name), 16, 16, render(16, 16, layers(*shapes)))


def badge(name, fill):
    shapes = [disc(8, 8, 8.0, (255, 255, 255, 230)), disc(8, 8, 7.0, fill)]
    png(os.path.join(OUT, name), 16, 16, render(16, 16, layers(*shapes)))


def icon(name, shapes):
    png(os.path.join(OUT, name), 24, 24, render(24, 24, layers(*shapes)))


def main():
    status_icon("tab-active.png", (46, 170, 70, 255))
    status_icon("tab-offline.png", (150, 150, 150, 255))
    status_icon("tab-killed.png", (205, 40, 40, 255), [seg(5.5, 5.5, 10.5, 10.5, 1.6, WHITE), seg(10.5, 5.5, 5.5, 10.5, 1.6, WHITE)])
    status_icon("tab-chat.png", (40, 130, 215, 255), [rect(5, 6, 11, 7, WHITE), rect(5, 9, 9.5, 10, WHITE)])
    status_icon("tab-whisper.png", (180, 70, 170, 255), [disc(6, 8, 1.0, WHITE), disc(8, 8, 1.0, WHITE), disc(10, 8, 1.0, WHITE)])
    status_icon("tab-page.png", (235, 150, 20, 255), [rect(7.3, 4.5, 8.7, 9, WHITE), rect(7.3, 10.3, 8.7, 11.5, WHITE)])
    badge("tab-badge-chat.png", (43, 145, 200, 255))
    badge("tab-badge-whisper.png", (194, 85, 177, 255))
    grey = (95, 95, 100, 255)
    # A waste bin with a lid.
    icon("trash.png", [poly([(6, 7), (18, 7), (16.5, 21), (7.5, 21)], grey), rect(4.5, 4.5, 19.5, 6.3, grey),
                       rect(10, 2.5, 14, 4.5, grey), rect(9.3, 9, 10.3, 19, (200, 200, 205, 255)),
                       rect(13.7, 9, 14.7, 19, (200, 200, 205, 255))])
    # A book of past chats: covers and lines.
    icon("chatarchive.png", [rect(4, 3, 19, 21, (120, 80, 45, 255)), rect(6, 4.5, 18, 19.5, (250, 245, 230, 255)),
                             rect(8, 7, 16, 8, grey), rect(8, 10, 16, 11, grey), rect(8, 13, 13.5, 14, grey),
                             rect(4, 3, 6, 21, (90, 60, 30, 255))])
    lens = [ring(10, 10, 5.2, 7.2, DARK), disc(10, 10, 5.2, (210, 230, 250, 255)), seg(15, 15, 20.5, 20.5, 3.2, DARK)]
    icon("zoomout.png", lens + [rect(7, 9.3, 13, 10.7, DARK)])
    icon("zoomin.png", lens + [rect(7, 9.3, 13, 10.7, DARK), rect(9.3, 7, 10.7, 13, DARK)])
    # A gift bag of decorations: bag, handles, a star.
    star = [(12 + 4.5 * math.cos(math.pi / 2 + k * math.pi / 5) * (1 if k % 2 == 0 else 0.45),
             14 - 4.5 * math.sin(math.pi / 2 + k * math.pi / 5) * (1 if k % 2 == 0 else 0.45)) for k in range(10)]
    icon("decos.png", [poly([(4.5, 8), (19.5, 8), (18.5, 21.5), (5.5, 21.5)], (200, 60, 90, 255)),
                       ring(12, 8, 3.2, 4.4, (140, 40, 60, 255)), rect(4.5, 8, 19.5, 8.6, (150, 40, 65, 255)),
                       poly(star, (255, 215, 70, 255))])


if __name__ == "__main__":
    main()
