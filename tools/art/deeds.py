#!/usr/bin/python3
"""Draws the marks that the ward's deeds leave on the future's square.

Each of the seven deeds has one picture, data/future/<goal>.png, which the
future draws at a fixed place over its background once the deed is done (the
places are FutureLocation::progressX/Y; the numbers below are the same
corners). Each picture is drawn to sit on what the background shows there:

  KillNurse1     (303, 41)  the first window of the ruin's top row, lit
  KillNurse2     (525, 41)  the fourth window of that row, lit, a plant on the sill
  KillDoctor     (374, 123) the boarded window of the second row, opened, curtains
  KillTwoNurses  (936, 150) bunting from the ruin's corner to the right edge
  Escape         (24, 0)    a kite in the red of Quorlin's coat, over the left
  PatientsEscape (724, 24)  white birds over the broken roof
  UpdateRecords  (577, 495) the monument's plaque, gilded and lettered anew

    /usr/bin/python3 tools/art/deeds.py            # writes data/future/<goal>.png
    /usr/bin/python3 tools/art/deeds.py --sheet /tmp/deeds.png   # and the square with all seven

Needs Debian's python3-cairo, python3-pil and python3-numpy. No randomness and
no PNG metadata, so a run always gives the same bytes.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import style as S  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, 'data', 'future')

GLASS = '#f6cf72'      # lamp-lit glass
GLOW = '#fbe7ad'       # its bright core
COAT = '#7a2630'       # the future player's coat
MULLION = S.shade(S.SLATE, 0.8)


def arch(ctx, x0, x1, top, bottom):
    """Adds an arched opening: a half circle on a rectangle."""
    r = (x1 - x0) / 2.0
    cx = x0 + r
    ctx.move_to(x0, bottom)
    ctx.line_to(x0, top + r)
    ctx.arc(cx, top + r, r, math.pi, 2 * math.pi)
    ctx.line_to(x1, bottom)
    ctx.close_path()


def lit_glass(ctx, x0, x1, top, bottom):
    """A lit arched pane with a glowing core and the window's cross bars."""
    arch(ctx, x0, x1, top, bottom)
    S.set_colour(ctx, GLASS)
    ctx.fill()
    cx = (x0 + x1) / 2.0
    ctx.save()
    arch(ctx, x0, x1, top, bottom)
    ctx.clip()
    ctx.arc(cx, bottom - (bottom - top) * 0.3, (x1 - x0) * 0.42, 0, 2 * math.pi)
    S.set_colour(ctx, GLOW)
    ctx.fill()
    S.set_colour(ctx, MULLION)
    ctx.set_line_width(3)
    ctx.move_to(cx, top)
    ctx.line_to(cx, bottom)
    ctx.move_to(x0, top + (x1 - x0) / 2.0 + 4)
    ctx.line_to(x1, top + (x1 - x0) / 2.0 + 4)
    ctx.stroke()
    ctx.restore()
    arch(ctx, x0, x1, top, bottom)
    S.outline_path(ctx)


def lamp(ctx, cx, sill):
    """A small oil lamp standing on the sill, dark against the light."""
    S.poly(ctx, [(cx - 5, sill), (cx + 5, sill), (cx + 3, sill - 6), (cx - 3, sill - 6)])
    S.fill_outline(ctx, S.SLATE)
    ctx.arc(cx, sill - 10, 3.5, 0, 2 * math.pi)
    S.fill_outline(ctx, '#fff6d8')


def plant(ctx, cx, sill):
    """A pot with three leaves and one pink flower."""
    for angle, length in ((-0.9, 11), (0.0, 14), (0.9, 11)):
        ctx.save()
        ctx.translate(cx, sill - 6)
        ctx.rotate(angle)
        ctx.move_to(0, 0)
        ctx.curve_to(4, -length * 0.4, 3, -length * 0.8, 0, -length)
        ctx.curve_to(-3, -length * 0.8, -4, -length * 0.4, 0, 0)
        ctx.restore()
        S.fill_outline(ctx, S.SAGE, width=1.5)
    ctx.arc(cx, sill - 21, 3.5, 0, 2 * math.pi)
    S.fill_outline(ctx, S.FLOWER_PINK, width=1.5)
    S.poly(ctx, [(cx - 6, sill - 7), (cx + 6, sill - 7), (cx + 4, sill), (cx - 4, sill)])
    S.fill_outline(ctx, '#b5643c')


def window_top_row(with_plant):
    # The row's openings run x 309..340, y 47..88 on the square; the picture starts at (303, 41).
    surface, ctx = S.new_surface(44, 54)
    lit_glass(ctx, 6, 38, 6, 48)
    if with_plant:
        plant(ctx, 22, 47)
    else:
        lamp(ctx, 22, 47)
    return surface


def window_opened():
    # The boarded opening runs x 383..418, y 129..186; the boards stick out a little, so the
    # picture (from (374, 123)) brings its own stone frame over them.
    surface, ctx = S.new_surface(54, 70)
    arch(ctx, 4, 50, 2, 68)
    S.fill_outline(ctx, S.SLATE_LIGHT)
    lit_glass(ctx, 9, 45, 6, 63)
    # Curtains pulled aside, in the flowers' pink.
    for side in (0, 1):
        x0 = 9 if side == 0 else 45
        x1 = 17 if side == 0 else 37
        ctx.move_to(x0, 22)
        ctx.curve_to(x1, 30, x1, 50, x0 + (4 if side == 0 else -4), 63)
        ctx.line_to(x0, 63)
        ctx.close_path()
        S.fill_outline(ctx, S.FLOWER_PINK if side == 0 else S.shade(S.FLOWER_PINK))
    S.box(ctx, 3, 62, 48, 6, S.SLATE_LIGHT)
    plant(ctx, 27, 62)
    return surface


def bunting():
    # From the ruin's corner (938, 205) down and across to the screen's right edge (1280, 164).
    w, h = 344, 90
    surface, ctx = S.new_surface(w, h)
    x0, y0, x1, y1 = 3.0, 55.0, 342.0, 14.0
    sag = 26.0

    def at(t):
        x = x0 + (x1 - x0) * t
        y = y0 + (y1 - y0) * t + sag * 4 * t * (1 - t)
        return x, y

    colours = [S.FLOWER_PINK, S.FLOWER_YELLOW, S.FLOWER_WHITE, S.SAGE]
    count = 15
    for i in range(count):
        t0 = (i + 0.25) / count
        t1 = (i + 0.85) / count
        a, b = at(t0), at(t1)
        tip = ((a[0] + b[0]) / 2 + 1, (a[1] + b[1]) / 2 + 20)
        S.poly(ctx, [a, b, tip])
        S.fill_outline(ctx, colours[i % len(colours)])
    ctx.move_to(*at(0))
    for k in range(1, 41):
        ctx.line_to(*at(k / 40.0))
    S.outline_path(ctx, width=2)
    return surface


def kite():
    surface, ctx = S.new_surface(130, 169)
    ctx.scale(1.3, 1.3)
    # The tail first, so the kite lies over it: a string with three bows, blown to the left.
    ctx.move_to(58, 50)
    ctx.curve_to(50, 80, 30, 85, 22, 124)
    S.outline_path(ctx, width=1.5)
    for (bx, by) in ((51, 72), (38, 92), (26, 112)):
        S.poly(ctx, [(bx - 7, by - 4), (bx, by), (bx - 7, by + 4)])
        S.fill_outline(ctx, S.FLOWER_YELLOW, width=1.5)
        S.poly(ctx, [(bx + 7, by - 4), (bx, by), (bx + 7, by + 4)])
        S.fill_outline(ctx, S.FLOWER_YELLOW, width=1.5)
    top, left, right, bottom = (62, 4), (38, 24), (86, 22), (58, 50)
    S.poly(ctx, [top, right, bottom, left])
    S.fill_outline(ctx, COAT)
    # The cel shadow on the half away from the top-left light, then the spars.
    S.poly(ctx, [top, right, bottom])
    S.set_colour(ctx, S.shade(COAT))
    ctx.fill()
    S.poly(ctx, [top, right, bottom, left])
    S.outline_path(ctx)
    ctx.move_to(*top)
    ctx.line_to(*bottom)
    ctx.move_to(*left)
    ctx.line_to(*right)
    S.outline_path(ctx, width=1.5)
    return surface


def birds():
    w, h = 180, 80
    surface, ctx = S.new_surface(w, h)
    # (x, y, span, wings up): a loose flock rising to the right.
    flock = [(22, 56, 26, True), (50, 40, 30, False), (78, 52, 24, True), (96, 26, 30, True),
             (124, 38, 26, False), (146, 16, 28, False), (160, 46, 22, True)]
    for x, y, span, up in flock:
        lift = -span * 0.35 if up else span * 0.12
        half = span / 2.0
        ctx.move_to(x - half, y + lift)
        ctx.curve_to(x - half * 0.6, y - 3, x - 4, y - 2, x, y + 3)
        ctx.curve_to(x + 4, y - 2, x + half * 0.6, y - 3, x + half, y + lift)
        ctx.curve_to(x + half * 0.5, y + 2, x + 4, y + 4, x, y + 7)
        ctx.curve_to(x - 4, y + 4, x - half * 0.5, y + 2, x - half, y + lift)
        ctx.close_path()
        S.fill_outline(ctx, S.FLOWER_WHITE, width=1.5)
    return surface


def plaque():
    # The plaque is (579, 497) to (701, 523) on the square; the picture starts at (577, 495).
    surface, ctx = S.new_surface(126, 30)
    S.rounded_rect(ctx, 2, 2, 122, 26, 5)
    S.fill_outline(ctx, S.GOLD_SKY)
    S.set_colour(ctx, S.tint(S.GOLD_SKY, 0.5))
    ctx.rectangle(6, 5, 114, 3)
    ctx.fill()
    # Fresh lettering: two lines of short strokes, like words cut in the brass.
    S.set_colour(ctx, S.shade(S.OCHRE, 0.55))
    for row, y in enumerate((11, 19)):
        x = 12 + row * 6
        words = (5, 3, 6, 4, 5) if row == 0 else (4, 6, 3, 5)
        for letters in words:
            for _ in range(letters):
                ctx.rectangle(x, y, 2, 5)
                x += 4
            x += 5
        ctx.fill()
    return surface


PICTURES = [
    ('KillNurse1', lambda: window_top_row(False), (303, 41)),
    ('KillNurse2', lambda: window_top_row(True), (525, 41)),
    ('KillDoctor', window_opened, (374, 123)),
    ('KillTwoNurses', bunting, (936, 150)),
    ('Escape', kite, (24, 0)),
    ('PatientsEscape', birds, (724, 24)),
    ('UpdateRecords', plaque, (577, 495)),
]


def main(argv):
    written = {}
    for name, draw, place in PICTURES:
        image = S.cairo_to_pil(draw())
        S.save_png(image, os.path.join(OUT, name + '.png'))
        written[name] = (image, place)
    if len(argv) > 2 and argv[1] == '--sheet':
        from PIL import Image
        square = Image.new('RGBA', (1280, 800))
        images = os.path.join(ROOT, 'assets', 'images', 'Images')
        square.paste(Image.open(os.path.join(images, 'future_l.jpg')).convert('RGBA'), (0, 0))
        square.paste(Image.open(os.path.join(images, 'future_r.jpg')).convert('RGBA'), (640, 0))
        for image, place in written.values():
            square.alpha_composite(image, place)
        square.convert('RGB').save(argv[2])


if __name__ == '__main__':
    main(sys.argv)
