#!/usr/bin/python3
"""Draws the pictures of the ward's carryable items into data/items/.

    /usr/bin/python3 tools/art/items.py            # write data/items/<Name>.png
    /usr/bin/python3 tools/art/items.py --sheet F  # also a contact sheet (3x, on the floor) to F

Each picture is the <Name>.png beside the definition <Name>.txt; its size is what the drawing
covers, trimmed. The game takes the lower four
fifths of a picture as the item's box and lays that box's top-left corner on the item's spot,
so every picture is drawn with the object resting on its lower part. Flat colours, the 2 px
dark outline and one shadow tone on the side away from the top-left light, as every other
object of the ward. Deterministic: no randomness, no PNG metadata.
"""

import math
import os
import sys

import cairo

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import style as S  # noqa: E402
from style import OUTLINE, rounded_rect, set_colour, shade  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
OUT = os.path.join(ROOT, 'data', 'items')

ITEMS = []


def item(name, w, h):
    """Registers a drawing function for the picture <name>.png of w by h pixels."""
    def deco(fn):
        ITEMS.append((name, w, h, fn))
        return fn
    return deco


# ---------------------------------------------------------------- helpers ---

def ellipse(ctx, cx, cy, rx, ry):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(rx, ry)
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    ctx.close_path()


def capsule(ctx, x, y, w, h):
    rounded_rect(ctx, x, y, w, h, h / 2.0)


def stroke(ctx, colour=OUTLINE, width=S.OUTLINE_WIDTH, a=1.0):
    set_colour(ctx, colour, a)
    ctx.set_line_width(width)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.stroke()


def fill(ctx, colour, a=1.0):
    set_colour(ctx, colour, a)
    ctx.fill()


def line(ctx, pts, colour=OUTLINE, width=2.0, a=1.0):
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    stroke(ctx, colour, width, a)


def part(ctx, path, colour, shadow=None, outline=True):
    """One flat part: `path(ctx)` filled with `colour`; where `shadow(ctx)` adds a path, the
    shadow tone of the colour is laid inside the part; then the dark outline."""
    path(ctx)
    fill(ctx, colour)
    if shadow is not None:
        ctx.save()
        path(ctx)
        ctx.clip()
        shadow(ctx)
        fill(ctx, shade(colour))
        ctx.restore()
    if outline:
        path(ctx)
        stroke(ctx)


def right_of(x, w=200, h=200):
    """Shadow region: everything right of x (within a generous box)."""
    return lambda ctx: ctx.rectangle(x, -h, w, 3 * h)


def below(y, w=200, h=200):
    """Shadow region: everything below y."""
    return lambda ctx: ctx.rectangle(-w, y, 3 * w, h)


def offset(dx, dy, path):
    """Shadow region: the part's own shape moved by (dx, dy), taken away from the part, so the
    lit face keeps its shape and a crescent on the far side turns dark."""
    def region(ctx):
        ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        ctx.rectangle(-200, -200, 600, 600)
        ctx.save()
        ctx.translate(-dx, -dy)
        path(ctx)
        ctx.restore()
    return region


# ------------------------------------------------------------------ items ---

RED = S.RED
METAL = S.METAL
STEEL = '#c9d1d6'          # polished steel, lighter than the ward's metal
BRASS = '#d7a641'
WOOD = '#b7814a'
CREAM = '#f6f6f2'
SKIN = S.SKIN


@item('Pills', 26, 20)
def draw_pill(ctx):
    # One capsule, red and white, lying a little askew: six of them make the cluster.
    ctx.translate(13, 11)
    ctx.rotate(math.radians(-24))

    def whole(c):
        capsule(c, -11, -5.5, 22, 11)

    def red_half(c):
        c.rectangle(-12, -7, 12, 14)
    part(ctx, whole, CREAM, below(1.5), outline=False)
    ctx.save()
    whole(ctx)
    ctx.clip()
    red_half(ctx)
    fill(ctx, RED)
    ctx.rectangle(-12, 1.5, 12, 6)
    fill(ctx, shade(RED))
    ctx.restore()
    # a glint on the lit half, the seam, the outline
    line(ctx, [(-7, -2.5), (-3, -2.5)], '#ffffff', 1.6, 0.85)
    line(ctx, [(0, -5.5), (0, 5.5)], OUTLINE, 1.2)
    whole(ctx)
    stroke(ctx)


@item('Syringe', 48, 24)
def draw_syringe(ctx):
    # A big syringe, barrel full of something green, needle to the right.
    ctx.translate(24, 13)
    ctx.rotate(math.radians(-12))
    # needle
    line(ctx, [(13, 0), (23, 0)], OUTLINE, 3.2)
    line(ctx, [(13, 0), (22.5, 0)], STEEL, 1.2)
    # plunger rod and thumb rest
    part(ctx, lambda c: c.rectangle(-21, -2, 8, 4), METAL, below(0.5))
    part(ctx, lambda c: rounded_rect(c, -23.5, -6, 3.5, 12, 1.2), METAL, right_of(-21.5))

    def barrel(c):
        rounded_rect(c, -14, -5.5, 26, 11, 2)
    part(ctx, barrel, '#e3f1f4', below(2.5), outline=False)
    ctx.save()
    barrel(ctx)
    ctx.clip()
    ctx.rectangle(-7, -5.5, 20, 11)
    fill(ctx, '#8fcf5a')
    ctx.rectangle(-7, 1.5, 20, 5)
    fill(ctx, shade('#8fcf5a'))
    ctx.restore()
    # plunger seal, graduations, hub
    line(ctx, [(-7, -5), (-7, 5)], OUTLINE, 2.2)
    for gx in (-2, 2, 6):
        line(ctx, [(gx, -5.5), (gx, -2.5)], OUTLINE, 1.0)
    barrel(ctx)
    stroke(ctx)
    part(ctx, lambda c: c.rectangle(-15.5, -7.5, 3, 15), METAL, right_of(-14))
    part(ctx, lambda c: c.rectangle(12, -2.5, 3, 5), METAL, below(0.5))


@item('Bleach', 32, 46)
def draw_bleach(ctx):
    # A squat bottle of bleach with a red cap and a warning label.
    def body(c):
        c.move_to(5, 44)
        c.line_to(5, 19)
        c.curve_to(5, 14, 9, 12, 13, 11)
        c.line_to(13, 8)
        c.line_to(19, 8)
        c.line_to(19, 11)
        c.curve_to(24, 12, 27, 14, 27, 19)
        c.line_to(27, 44)
        c.close_path()
    part(ctx, body, '#dfeef6', right_of(21))
    # label
    part(ctx, lambda c: rounded_rect(c, 7.5, 24, 17, 14, 1.5), S.TRIM, right_of(21))
    # warning diamond on the label
    ctx.move_to(14.5, 26.5)
    ctx.line_to(19, 31)
    ctx.line_to(14.5, 35.5)
    ctx.line_to(10, 31)
    ctx.close_path()
    fill(ctx, '#f5d131')
    ctx.move_to(14.5, 26.5)
    ctx.line_to(19, 31)
    ctx.line_to(14.5, 35.5)
    ctx.line_to(10, 31)
    ctx.close_path()
    stroke(ctx, OUTLINE, 1.2)
    line(ctx, [(14.5, 29), (14.5, 32)], OUTLINE, 1.4)
    # cap
    part(ctx, lambda c: rounded_rect(c, 11.5, 2, 9, 7, 1.5), RED, right_of(17.5))
    line(ctx, [(8.5, 18), (8.5, 22)], '#ffffff', 1.6, 0.9)


@item('Note', 32, 30)
def draw_note(ctx):
    # A yellow sticky note, askew, with the password scrawled on it.
    ctx.translate(16, 15)
    ctx.rotate(math.radians(-8))

    def sheet(c):
        c.move_to(-12, -11)
        c.line_to(12, -11)
        c.line_to(12, 6)
        c.line_to(6, 12)
        c.line_to(-12, 12)
        c.close_path()
    part(ctx, sheet, '#f5d131', below(8))
    # the curled corner
    ctx.move_to(12, 6)
    ctx.line_to(6, 6)
    ctx.line_to(6, 12)
    ctx.close_path()
    fill(ctx, shade('#f5d131', 0.66))
    ctx.move_to(12, 6)
    ctx.line_to(6, 6)
    ctx.line_to(6, 12)
    stroke(ctx, OUTLINE, 1.4)
    # scrawl: a word and a line under it
    pts = [(-8, -3), (-6.5, -6.5), (-5, -3), (-3.5, -6.5), (-2, -3), (0, -6), (1.5, -3),
           (3, -6.5), (4.5, -3), (6.5, -6)]
    line(ctx, pts, '#2c3e8f', 1.3)
    line(ctx, [(-8, 1.5), (5, 0.5)], '#2c3e8f', 1.3)
    line(ctx, [(-8, 6), (1, 5.5)], '#2c3e8f', 1.3)


@item('Badge', 34, 32)
def draw_badge(ctx):
    # The doctor's identity card on a clip: photo, red cross, a stripe of teal.
    ctx.translate(17, 17)
    ctx.rotate(math.radians(6))
    # clip strap
    part(ctx, lambda c: rounded_rect(c, -3, -15, 6, 7, 1), S.TRIM, right_of(1))

    def card(c):
        rounded_rect(c, -14, -10, 28, 22, 2.5)
    part(ctx, card, CREAM, below(8))
    ctx.save()
    card(ctx)
    ctx.clip()
    ctx.rectangle(-15, -11, 30, 6)
    fill(ctx, S.TRIM)
    ctx.restore()
    card(ctx)
    stroke(ctx)
    line(ctx, [(-14, -5), (14, -5)], OUTLINE, 1.2)
    # photo: grey hair, pale face
    part(ctx, lambda c: c.rectangle(-11, -2.5, 9, 10), '#a9c4d8', None)
    ellipse(ctx, -6.5, 3, 2.6, 3)
    fill(ctx, SKIN)
    ctx.rectangle(-9.5, -0.5, 6, 2)
    fill(ctx, '#d9d9d9')
    ctx.rectangle(-11, -2.5, 9, 10)
    stroke(ctx, OUTLINE, 1.4)
    # red cross and two lines of print
    ctx.rectangle(5, -2.5, 3, 8)
    fill(ctx, RED)
    ctx.rectangle(2.5, 0, 8, 3)
    fill(ctx, RED)
    line(ctx, [(1, 8), (11, 8)], OUTLINE, 1.0)


@item('Tape', 38, 32)
def draw_tape(ctx):
    # A roll of grey tape lying flat, seen from above at an angle, its loose end trailing.
    cx, top, bottom, rx, ry = 18, 12, 21, 14, 8
    # the roll's side (a band between the top and bottom ellipses)
    def side(c):
        c.move_to(cx - rx, top)
        c.line_to(cx - rx, bottom)
        c.save()
        c.translate(cx, bottom)
        c.scale(rx, ry)
        c.arc_negative(0, 0, 1, math.pi, 0)
        c.restore()
        c.line_to(cx + rx, top)
        c.close_path()
    part(ctx, side, shade(METAL), right_of(cx + 6))
    # loose end, hanging over the side
    def tail(c):
        c.move_to(cx + 6, bottom + 6.5)
        c.line_to(cx + 17, bottom + 8)
        c.line_to(cx + 18, bottom + 3)
        c.line_to(cx + 11, bottom + 3)
        c.close_path()
    part(ctx, tail, METAL, below(bottom + 6))

    def face(c):
        c.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        ellipse(c, cx, top, rx, ry)
        ellipse(c, cx, top, 6.5, 3.8)
    face(ctx)
    fill(ctx, '#b9c0c4')
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    # the cardboard core
    ellipse(ctx, cx, top, 8, 4.8)
    ellipse(ctx, cx, top, 6.5, 3.8)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    fill(ctx, '#c9a66b')
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    # rings of the wound tape
    ellipse(ctx, cx, top, 11, 6.2)
    stroke(ctx, shade(METAL), 1.0)
    ellipse(ctx, cx, top, rx, ry)
    stroke(ctx)
    ellipse(ctx, cx, top, 6.5, 3.8)
    stroke(ctx, OUTLINE, 1.5)


@item('Plasters', 28, 16)
def draw_plaster(ctx):
    # One sticking plaster; six of them lie together.
    ctx.translate(14, 8.5)
    ctx.rotate(math.radians(10))

    def strip(c):
        capsule(c, -12, -4.5, 24, 9)
    part(ctx, strip, '#e6b98c', below(1.8))
    part(ctx, lambda c: rounded_rect(c, -4.5, -4.5, 9, 9, 1), '#f4dfc8', below(1.8))
    for dx in (-9, -7, 7, 9):
        ellipse(ctx, dx, -1, 0.6, 0.6)
        fill(ctx, shade('#e6b98c', 0.7))


@item('Plank', 28, 110)
def draw_plank(ctx):
    # A long plank standing on end, leaning into the corner; nails still in it. Tall on
    # purpose: it stands in the corner beside the television, and only a tall box reaches
    # out of the walls far enough to be picked up there.
    def board(c):
        c.move_to(5, 108)
        c.line_to(3, 7)
        c.line_to(7, 2)
        c.line_to(21, 3)
        c.line_to(24, 108)
        c.close_path()
    part(ctx, board, WOOD, right_of(18))
    # grain and a knot
    line(ctx, [(8, 12), (9, 44), (9, 68)], shade(WOOD, 0.7), 1.2)
    line(ctx, [(13, 30), (13.5, 60), (14, 100)], shade(WOOD, 0.7), 1.2)
    ellipse(ctx, 11, 80, 2.2, 3.5)
    stroke(ctx, shade(WOOD, 0.6), 1.2)
    # nails
    for ny in (15, 95):
        ellipse(ctx, 12, ny, 1.8, 1.8)
        fill(ctx, METAL)
        ellipse(ctx, 12, ny, 1.8, 1.8)
        stroke(ctx, OUTLINE, 1.0)
    # splintered top
    line(ctx, [(7, 2), (10, 6), (13, 2.5), (16, 5.5), (21, 3)], OUTLINE, 1.4)


@item('Fuse', 40, 20)
def draw_fuse(ctx):
    # A glass fuse: metal caps, a thin wire across the glass.
    ctx.translate(20, 10.5)
    ctx.rotate(math.radians(-8))

    def glass(c):
        c.rectangle(-11, -5.5, 22, 11)
    part(ctx, glass, '#dcecf0', below(2.5))
    line(ctx, [(-11, 0.5), (-4, -2), (4, 2.5), (11, 0)], '#5a5f66', 1.3)
    line(ctx, [(-7, -3.2), (3, -3.2)], '#ffffff', 1.4, 0.9)
    glass(ctx)
    stroke(ctx)
    for x0 in (-18, 11):
        part(ctx, lambda c, x0=x0: rounded_rect(c, x0, -7, 7, 14, 1.5), METAL, below(3))
        line(ctx, [(x0 + 2, -4.5), (x0 + 2, -1)], '#ffffff', 1.2, 0.8)


@item('Scalpel', 44, 16)
def draw_scalpel(ctx):
    # A scalpel: a flat steel handle with a grip, and a curved blade.
    ctx.translate(22, 8.5)
    ctx.rotate(math.radians(-10))

    def handle(c):
        rounded_rect(c, -20, -3, 26, 6, 2)
    part(ctx, handle, METAL, below(0.8))
    for gx in (-16, -13, -10, -7):
        line(ctx, [(gx, -3), (gx, 3)], shade(METAL, 0.65), 1.0)

    def blade(c):
        c.move_to(6, -2)
        c.line_to(13, -2.5)
        c.curve_to(18, -2.5, 21, 0, 20.5, 2.5)
        c.line_to(6, 2.5)
        c.close_path()
    part(ctx, blade, STEEL, below(1.2))
    line(ctx, [(9, -0.5), (15, -0.8)], '#ffffff', 1.2, 0.9)


@item('Cord', 44, 38)
def draw_cord(ctx):
    # A coiled mains cord with a plug on its end: what the television lacks.
    cord = CREAM
    loops = [(17, 21, 14, 8), (19, 19, 13, 8), (15, 20, 12, 7)]
    for (cx, cy, rx, ry) in loops:
        ellipse(ctx, cx, cy, rx, ry)
        stroke(ctx, OUTLINE, 5.0)
        ellipse(ctx, cx, cy, rx, ry)
        stroke(ctx, cord, 2.2)
    # the lead running to the plug, front and lower right
    pts = [(29, 25), (33, 29), (34.5, 32)]
    line(ctx, pts, OUTLINE, 5.0)
    line(ctx, pts, cord, 2.2)
    # plug: body with two brass pins
    ctx.save()
    ctx.translate(36, 31)
    ctx.rotate(math.radians(-20))
    for py in (-3, 1.5):
        ctx.rectangle(2, py, 6, 2)
        fill(ctx, BRASS)
        ctx.rectangle(2, py, 6, 2)
        stroke(ctx, OUTLINE, 1.0)
    part(ctx, lambda c: rounded_rect(c, -5, -5.5, 8, 10, 2), CREAM, below(2))
    ctx.restore()


@item('Key', 42, 26)
def draw_key(ctx):
    # The store cupboard's brass key on a ring with a red tag.
    ctx.scale(1.18, 1.18)
    # tag
    def tag(c):
        c.move_to(3, 5)
        c.line_to(11, 3)
        c.line_to(14, 12)
        c.line_to(6, 15)
        c.close_path()
    part(ctx, tag, RED, right_of(10))
    line(ctx, [(6, 9), (10, 8)], '#ffffff', 1.2, 0.9)
    ellipse(ctx, 14.5, 9.5, 3.2, 3.2)
    stroke(ctx, METAL, 1.6)
    # key: bow, shaft, bit
    ctx.save()
    ctx.translate(0, 2)

    def bow(c):
        c.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        ellipse(c, 17, 9, 5.5, 5.5)
        ellipse(c, 17, 9, 2.2, 2.2)
    def shaft(c):
        c.rectangle(21, 7.2, 12, 3.8)
        c.rectangle(27, 10, 2.5, 4.5)
        c.rectangle(31, 10, 2.5, 6)
    part(ctx, shaft, BRASS, below(9.6))
    part(ctx, bow, BRASS, offset(1.5, 1.5, lambda c: ellipse(c, 17, 9, 5.5, 5.5)))
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    ctx.restore()


# ------------------------------------------------------------------ output ---

# Every item wears a pale rim outside its dark outline, like a sticker: whatever it lies on
# (the checkered floor, the cluttered desk, the cupboard's shelf) it reads as a thing to pick
# up, not as part of the painting.
HALO = '#fffbea'
HALO_WIDTH = 2


def with_halo(im):
    from PIL import Image, ImageFilter
    solid = im.getchannel('A').point(lambda a: 255 if a >= 96 else 0)
    rim = solid.filter(ImageFilter.MaxFilter(2 * HALO_WIDTH + 1))
    # a soft edge, so the rim is not stair-stepped
    rim = rim.filter(ImageFilter.GaussianBlur(0.6)).point(lambda a: min(255, int(a * 1.25)))
    halo = Image.new('RGBA', im.size, S.rgba(HALO))
    halo.putalpha(rim)
    return Image.alpha_composite(halo, im)


def render(w, h, fn, pad=8):
    """Draws on a canvas a little larger than the nominal w by h, rims it, then trims it to
    what was drawn plus one clear pixel all round, so no outline is ever cut at an edge."""
    surf, ctx = S.new_surface(w + 2 * pad, h + 2 * pad)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.translate(pad, pad)
    fn(ctx)
    surf.flush()
    im = with_halo(S.cairo_to_pil(surf))
    left, top, right, bottom = im.getchannel('A').getbbox()
    return im.crop((left - 1, top - 1, right + 1, bottom + 1))


def contact_sheet(images, path, zoom=3):
    from PIL import Image
    pad = 8
    cell_w = max(im.width for _, im in images) * zoom + 2 * pad
    cell_h = max(im.height for _, im in images) * zoom + 2 * pad
    cols = 6
    rows = (len(images) + cols - 1) // cols
    sheet = Image.new('RGBA', (cols * cell_w, rows * cell_h), S.rgba(S.FLOOR_A))
    for i, (name, im) in enumerate(images):
        x, y = (i % cols) * cell_w, (i // cols) * cell_h
        if (i % cols + i // cols) % 2:
            sheet.paste(Image.new('RGBA', (cell_w, cell_h), S.rgba(S.FLOOR_B)), (x, y))
        big = im.resize((im.width * zoom, im.height * zoom), Image.NEAREST)
        sheet.alpha_composite(big, (x + pad, y + pad))
    sheet.save(path)


def main(argv):
    sheet = None
    if len(argv) > 1 and argv[1] == '--sheet':
        sheet = argv[2]
    os.makedirs(OUT, exist_ok=True)
    images = []
    for name, w, h, fn in ITEMS:
        im = render(w, h, fn)
        S.save_png(im, os.path.join(OUT, name + '.png'))
        images.append((name, im))
    if sheet:
        contact_sheet(images, sheet)
    print('items: wrote %d pictures to %s' % (len(images), OUT))


if __name__ == '__main__':
    main(sys.argv)
