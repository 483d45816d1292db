#!/usr/bin/env python3
"""Draws the users-and-rooms window's own pictures into resources/Interface Graphics:
the punishment badge sheet (six 14 x 14 cells in kind order: zirngag, paintgag, namegag,
pagegag, listgag, rejectprivate), the pin and gag overlay (pin band rows 0-10, gag band
rows 11-15), the go button and the three room state icons. Standard library only; the
drawing helpers are those of make-tab-toolbar-art.py.

Run from the tree's root: scripts/make-users-art.py
"""
import importlib.util
import os

HERE = os.path.dirname(__file__)
source = importlib.util.spec_from_file_location("art", os.path.join(HERE, "make-tab-toolbar-art.py"))
art = importlib.util.module_from_spec(source)
source.loader.exec_module(art)
OUT = art.OUT
render, layers, disc, ring, rect, seg, png = art.render, art.layers, art.disc, art.ring, art.rect, art.seg, art.png

WHITE = (255, 255, 255, 255)


def badge(colour, mark):
    return layers(disc(7, 7, 6.6, colour), *mark)


def badges():
    cells = [
        badge((142, 68, 173, 255), [seg(4, 4, 10, 10, 1.6, WHITE), seg(4, 10, 10, 4, 1.6, WHITE)]),  # zirngag: a cross
        badge((230, 126, 34, 255), [seg(4, 10, 9.5, 4.5, 2.2, WHITE), disc(4, 10.2, 1.4, WHITE)]),  # paintgag: a brush
        badge((41, 128, 185, 255), [rect(3.5, 5.5, 10.5, 8.5, WHITE)]),  # namegag: a bar
        badge((39, 174, 96, 255), [rect(3.5, 4.5, 10.5, 9.5, WHITE), seg(3.5, 4.5, 7, 7.5, 1.0, (39, 174, 96, 255)),
                                   seg(10.5, 4.5, 7, 7.5, 1.0, (39, 174, 96, 255))]),  # pagegag: a letter
        badge((192, 57, 43, 255), [rect(4, 4, 10, 5, WHITE), rect(4, 6.5, 10, 7.5, WHITE), rect(4, 9, 10, 10, WHITE)]),
        badge((90, 90, 90, 255), [ring(7, 7, 3.2, 4.4, WHITE), seg(4.4, 9.6, 9.6, 4.4, 1.2, WHITE)]),  # rejectprivate
    ]
    w, h = 14 * len(cells), 14

    def sheet(x, y):
        i = int(x // 14)
        return cells[i](x - 14 * i, y) if 0 <= i < len(cells) else None

    png(os.path.join(OUT, "punish-badges.png"), w, h, render(w, h, sheet))


def pingag():
    pin = layers(seg(8.5, 2, 8.5, 10, 1.4, (120, 120, 120, 255)), disc(8.5, 3, 2.6, (220, 40, 40, 255)))
    gag = rect(2, 12, 15, 15, (40, 40, 40, 230))
    png(os.path.join(OUT, "pin-gag.png"), 17, 16, render(17, 16, layers(pin, gag)))


def goto():
    blue = (33, 150, 243, 255)
    shape = layers(disc(8, 8, 7.5, blue), seg(4.5, 8, 11, 8, 1.8, WHITE), seg(8, 4.8, 11.2, 8, 1.8, WHITE),
                   seg(8, 11.2, 11.2, 8, 1.8, WHITE))
    png(os.path.join(OUT, "goto.png"), 16, 16, render(16, 16, shape))


def icons():
    # "locked.png" and "lockable.png" come from make-artwork.py, shared with the author window.
    door = layers(rect(4, 2, 12, 14, (76, 175, 80, 255)), rect(5.5, 3.5, 10.5, 14, (200, 230, 201, 255)),
                  disc(9.3, 9, 0.9, (76, 175, 80, 255)))
    png(os.path.join(OUT, "open.png"), 16, 16, render(16, 16, door))


if __name__ == "__main__":
    badges()
    pingag()
    goto()
    icons()
