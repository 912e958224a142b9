#!/usr/bin/python3
"""Draws the game's desktop icon: PNGs from 16 to 512 px and a scalable SVG.

The icon is the title's capital Q in the same nib-pen ink, with the title's
falling drop of blood at its tail, on a tile split between the two places:
the ward's pale mint wall at the top left, the future's gold sky over its
ochre ground at the bottom right. Every size is drawn from the vectors at its
own size (nothing is scaled down from a bigger picture); below 32 px the pen
and the outline keep a width of at least one pixel so the letter stays a Q.

Deterministic: no randomness and no metadata, so a rerun writes identical bytes.

    /usr/bin/python3 tools/art/icons.py            # writes packaging/icons/hicolor/...
    /usr/bin/python3 tools/art/icons.py DIR        # writes DIR/hicolor/... instead
"""

import math
import os
import sys

import cairo

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import letters  # noqa: E402
import style as S  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
OUT = os.path.join(ROOT, 'packaging', 'icons')
NAME = 'quorlinswar'
SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)

# The drawing is laid out on a 64-unit square and scaled to the size asked for.
GRID = 64.0
NIB = 0.30          # the title's pen: flattened to this across its stroke, turned by NIB_TURN
NIB_TURN = -0.55


def tile(c, u):
    """The rounded tile split diagonally between the ward and the future."""
    inset, radius = 2.0, 11.0
    S.rounded_rect(c, inset, inset, GRID - 2 * inset, GRID - 2 * inset, radius)
    c.save()
    c.clip_preserve()
    S.set_colour(c, S.WALL)
    c.fill_preserve()
    # the future's half: a sky band fading into the ground
    c.new_path()
    S.poly(c, [(GRID, 4), (GRID, GRID), (4, GRID)])
    sky = cairo.LinearGradient(GRID * 0.55, GRID * 0.55, GRID, GRID)
    sky.add_color_stop_rgba(0.0, *S.rgbf(S.GOLD_SKY))
    sky.add_color_stop_rgba(1.0, *S.rgbf(S.OCHRE))
    c.set_source(sky)
    c.fill()
    # the ward's teal trim along the seam
    c.move_to(GRID + 1, 3)
    c.line_to(3, GRID + 1)
    S.set_colour(c, S.TRIM)
    c.set_line_width(max(1.6, 1.0 / u))
    c.stroke()
    c.restore()
    S.rounded_rect(c, inset, inset, GRID - 2 * inset, GRID - 2 * inset, radius)
    S.outline_path(c, width=max(2.0, 1.0 / u))


def letter(c, u, width, colour):
    """The capital Q in nib-pen strokes, `width` grid units wide."""
    c.new_path()
    letters.path(c, 'Q', 5.0, 3.0, 0.86, 0.86)
    c.save()
    c.rotate(NIB_TURN)
    # below this size the flattened nib would vanish: keep at least a pixel across it
    flat = max(NIB, min(1.0, 1.2 / (u * width)))
    c.scale(1.0, flat)
    c.set_line_width(width)
    S.set_colour(c, colour)
    c.set_line_cap(cairo.LINE_CAP_ROUND)
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    c.stroke()
    c.restore()


def drop(c, grow=0.0):
    """The falling drop of blood at the Q's tail."""
    c.new_path()
    S.blood_drop(c, 53.0, 49.0, 0.55, grow)


def draw(c, size):
    u = size / GRID
    c.scale(u, u)
    tile(c, u)
    # a pale halo under the ink, as behind the title, so the letter reads on both halves
    letter(c, u, 10.0, S.tint(S.PAPER, 0.4))
    letter(c, u, 6.5, S.INK)
    drop(c, 1.2)
    S.set_colour(c, S.PAPER)
    c.fill()
    drop(c)
    S.fill_outline(c, S.RED, width=max(1.2, 0.9 / u))
    if size >= 48:
        # the drop's highlight only where it has room to show
        c.save()
        c.translate(51.0, 51.0)
        c.scale(1.0, 1.7)
        c.arc(0, 0, 1.3, 0, 2 * math.pi)
        c.restore()
        S.set_colour(c, '#f08a80')
        c.fill()


def write_png(size, path):
    surface, c = S.new_surface(size, size)
    draw(c, size)
    surface.flush()
    S.save_png(S.cairo_to_pil(surface), path)


def write_svg(path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    surface = cairo.SVGSurface(path, GRID, GRID)
    surface.set_document_unit(cairo.SVG_UNIT_PX)
    c = cairo.Context(surface)
    draw(c, GRID)
    surface.finish()


def main(argv):
    out = argv[0] if argv else OUT
    written = []
    for size in SIZES:
        path = os.path.join(out, 'hicolor', '%dx%d' % (size, size), 'apps', NAME + '.png')
        write_png(size, path)
        written.append(path)
    path = os.path.join(out, 'hicolor', 'scalable', 'apps', NAME + '.svg')
    write_svg(path)
    written.append(path)
    if not argv:
        # the game's own window icon, which it sets itself (X11 has no icon theme lookup)
        path = os.path.join(ROOT, 'data', 'icon.png')
        write_png(32, path)
        written.append(path)
    print('wrote %d icons' % len(written))


if __name__ == '__main__':
    main(sys.argv[1:])
