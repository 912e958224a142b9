#!/usr/bin/python3
"""Draws the game's scenery, fixtures, overlays and glyph font.

Everything except the walking figures (tools/art/figures.py) comes from here:
the two places (hospital ward, future square) as 1280 x 800 pictures cut into
halves, the ward's fixtures, the text panel, inventory strip, title, scrawls,
drug grain, bloodstains, flowers, the coffin and the 43 glyphs.

Deterministic: fixed seeds, no timestamps, so a rerun rewrites identical bytes.

    /usr/bin/python3 tools/art/places.py            # write every image
    /usr/bin/python3 tools/art/places.py coffin tv  # only these
"""

import math
import os
import random
import sys

import cairo
import numpy as np
from PIL import Image, ImageFilter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import letters  # noqa: E402
import style as S  # noqa: E402
from style import (OUTLINE, box, fill_outline, outline_path, poly, rounded_rect,  # noqa: E402
                   set_colour, shade, tint, mix)

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
OUT = os.path.join(ROOT, 'assets', 'images')

# Colours this generator needs beyond the shared palette.
WALL_CAP = '#3f615d'        # tops of walls, seen from above
WOOD = '#9a6a44'            # office furniture, door leaves
WOOD_DARK = '#6b4630'       # coffin
PARQUET = '#b98a5c'
GLASS = '#2f3b45'
SCREEN = '#7fd0b0'
CORRIDOR = '#8f969b'
BRASS = '#d9b45a'
CREAM = '#efe6cf'           # old computer plastic

REGISTRY = {}
HALVES = {}   # name of a whole picture -> function giving the 1280 x 800 image


def whole(name):
    """Register a 1280 x 800 picture that is saved as <name>_l and <name>_r."""
    def deco(fn):
        HALVES[name] = fn
        return fn
    return deco


def image(group, name, w, h):
    """Register a drawing function for catalogue entry group/name of w x h."""
    def deco(fn):
        REGISTRY[name] = (group, name, w, h, fn)
        return fn
    return deco


# ---------------------------------------------------------------- helpers ---

def surface(w, h):
    s, c = S.new_surface(w, h)
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    c.set_line_cap(cairo.LINE_CAP_ROUND)
    return s, c


def to_pil(s):
    return S.cairo_to_pil(s)


def ellipse(ctx, cx, cy, rx, ry):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(rx, ry)
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    ctx.close_path()


def fill(ctx, colour, a=1.0):
    set_colour(ctx, colour, a)
    ctx.fill()


def line(ctx, pts, colour=OUTLINE, width=2.0, a=1.0):
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    set_colour(ctx, colour, a)
    ctx.set_line_width(width)
    ctx.stroke()


def rect(ctx, x, y, w, h, colour, a=1.0):
    ctx.rectangle(x, y, w, h)
    fill(ctx, colour, a)


def obox(ctx, x, y, w, h, colour, r=0):
    """Outlined box (fill then 2 px dark outline)."""
    box(ctx, x, y, w, h, colour, radius=r)


def opoly(ctx, pts, colour):
    poly(ctx, pts)
    fill_outline(ctx, colour)


def block(ctx, x, y, w, h, depth, top, front=None, r=0):
    """A solid box in the high three-quarter view: top face from above, front face below it.

    (x, y) is the top-left of the top face; the front face is `depth` high.
    The front is the cel-shadow tone unless given.
    """
    front = front or shade(top)
    obox(ctx, x, y + h - 1, w, depth + 1, front, r)
    obox(ctx, x, y, w, h, top, r)


def text(ctx, s, x, y, height, colour=OUTLINE, lw=None, ws=1.0, tracking=0.18, a=1.0):
    set_colour(ctx, colour, a)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    return letters.stroke_text(ctx, s, x, y, height, ws, lw, tracking)


def text_centred(ctx, s, cx, y, height, colour=OUTLINE, lw=None, ws=1.0, tracking=0.18):
    w = letters.text_width(s, height, ws, lw, tracking)
    lwv = lw if lw is not None else 6 * height / 44.0
    return text(ctx, s, cx - w / 2 + lwv / 2, y, height, colour, lw, ws, tracking)


def fit_text(ctx, s, cx, y, width, height, colour=OUTLINE, lw=None):
    """Centre `s` on cx, shrinking its letters sideways (then its height) to fit `width`."""
    lwv = lw if lw is not None else 6 * height / 44.0
    ws = 1.0
    w = letters.text_width(s, height, ws, lwv)
    if w > width:
        ws = max(0.72, width / w)
        w = letters.text_width(s, height, ws, lwv)
    while w > width and height > 3:
        height *= 0.94
        w = letters.text_width(s, height, ws, lwv)
    return text(ctx, s, cx - w / 2 + lwv / 2, y, height, colour, lwv, ws)


def red_cross(ctx, cx, cy, size, colour=S.RED, outline=True):
    t = size / 3.0
    pts = [(cx - t / 2, cy - size / 2), (cx + t / 2, cy - size / 2), (cx + t / 2, cy - t / 2),
           (cx + size / 2, cy - t / 2), (cx + size / 2, cy + t / 2), (cx + t / 2, cy + t / 2),
           (cx + t / 2, cy + size / 2), (cx - t / 2, cy + size / 2), (cx - t / 2, cy + t / 2),
           (cx - size / 2, cy + t / 2), (cx - size / 2, cy - t / 2), (cx - t / 2, cy - t / 2)]
    poly(ctx, pts)
    if outline:
        fill_outline(ctx, colour)
    else:
        fill(ctx, colour)


def rng(seed):
    return random.Random(seed)


def value_noise(w, h, cell, seed, wrap_x=False):
    """Smooth value noise in 0..1 of size h x w with features about `cell` px big."""
    r = np.random.RandomState(seed)
    gw = int(math.ceil(w / cell)) + 2
    gh = int(math.ceil(h / cell)) + 2
    if wrap_x:
        gw = max(1, int(round(w / cell)))
    grid = r.rand(gh, gw + (0 if wrap_x else 0))
    ys = np.arange(h) / cell
    xs = np.arange(w) / cell if not wrap_x else np.arange(w) * gw / float(w)
    y0 = np.floor(ys).astype(int)
    x0 = np.floor(xs).astype(int)
    fy = ys - y0
    fx = xs - x0
    fy = fy * fy * (3 - 2 * fy)
    fx = fx * fx * (3 - 2 * fx)
    x1 = x0 + 1
    if wrap_x:
        x0 %= gw
        x1 %= gw
    y1 = y0 + 1
    a = grid[y0][:, x0]
    b = grid[y0][:, x1]
    c = grid[y1][:, x0]
    d = grid[y1][:, x1]
    top = a + (b - a) * fx[None, :]
    bot = c + (d - c) * fx[None, :]
    return top + (bot - top) * fy[:, None]


def fbm(w, h, cell, seed, octaves=4, wrap_x=False):
    tot = np.zeros((h, w))
    amp = 1.0
    norm = 0.0
    for o in range(octaves):
        tot += amp * value_noise(w, h, max(1.0, cell / (2 ** o)), seed + 17 * o, wrap_x)
        norm += amp
        amp *= 0.5
    return tot / norm


def overlay_noise(img, amount, cell, seed, mask=None):
    """Soften a flat large background with a faint mottling (backgrounds only)."""
    arr = np.asarray(img.convert('RGBA')).astype(np.float32)
    n = fbm(img.width, img.height, cell, seed, 3) - 0.5
    g = np.random.RandomState(seed + 1).rand(img.height, img.width) - 0.5
    d = (n * amount + g * amount * 0.35)[..., None]
    if mask is not None:
        d = d * mask[..., None]
    arr[..., :3] = np.clip(arr[..., :3] + d * 255, 0, 255)
    return Image.fromarray(arr.astype(np.uint8), 'RGBA')


# ------------------------------------------------------------------ glyphs ---

def glyph_image(ch):
    s, c = surface(64, 64)
    c.set_source_rgba(1, 1, 1, 1)
    c.set_line_width(6)
    dots = letters.path(c, ch, 0, 0, 1.0)
    c.stroke()
    for (x, y, r) in dots:
        c.arc(x, y, r, 0, 2 * math.pi)
        c.fill()
    img = to_pil(s)
    # White everywhere (also under transparent pixels) so the drawer's colour
    # factors tint the glyph cleanly and filtered edges never darken.
    a = img.getchannel('A')
    out = Image.new('RGBA', img.size, (255, 255, 255, 0))
    out.putalpha(a)
    return out


for _ch, _name in letters.GLYPH_FILES:
    def _make(ch=_ch):
        return glyph_image(ch)
    REGISTRY[_name] = ('Fonts', _name, 64, 64, _make)


@image('OpenGLDrawer', 'line', 8, 8)
def draw_line():
    # The drawer maps u (image x) across the 8-unit band and v along it:
    # a solid core with soft edges gives smooth, unjagged lines.
    prof = [24, 150, 245, 255, 255, 245, 150, 24]
    arr = np.zeros((8, 8, 4), np.uint8)
    arr[..., :3] = 255
    arr[..., 3] = np.array(prof, np.uint8)[None, :]
    return Image.fromarray(arr, 'RGBA')


# ---------------------------------------------------------------------- UI ---

def soft_shadow(w, h, shape_fn, dx, dy, blur, alpha):
    s, c = surface(w, h)
    c.translate(dx, dy)
    shape_fn(c)
    c.set_source_rgba(0, 0, 0, 1)
    c.fill()
    sh = to_pil(s).getchannel('A').filter(ImageFilter.GaussianBlur(blur))
    out = Image.new('RGBA', (w, h), S.rgba('#1d1d24', 0))
    out.putalpha(sh.point(lambda v: int(v * alpha)))
    return out


def paper_texture(img, seed, strength=0.035):
    arr = np.asarray(img).astype(np.float32)
    n = fbm(img.width, img.height, 60, seed, 4) - 0.5
    fib = np.random.RandomState(seed).rand(img.height, img.width) - 0.5
    d = (n * strength + fib * strength * 0.4) * 255
    m = arr[..., 3:4] / 255.0
    arr[..., :3] = np.clip(arr[..., :3] + d[..., None] * m, 0, 255)
    return Image.fromarray(arr.astype(np.uint8), 'RGBA')


@image('Images', 'textback', 1024, 252)
def draw_textback():
    W, H = 1024, 252
    # The game draws the panel at (128, 600) on an 800-high screen, so only its top 200 rows
    # show, and writes into the rectangle from x 12 to 1012, from y 50 down. The panel can be
    # no wider than the picture, so the paper takes the whole width and the border runs along
    # the picture's very edge: the text keeps 10 units of clear paper on each side, with no
    # inner rule or corner studs for it to run into.
    px, py, pw, ph = 0, 0, 1024, 194

    def shape(c):
        rounded_rect(c, px, py, pw, ph, 16)
    shadow = soft_shadow(W, H, shape, 0, 6, 4, 0.38)
    s, c = surface(W, H)
    shape(c)
    set_colour(c, S.PAPER)
    c.fill()
    paper = paper_texture(to_pil(s), 11, 0.03)
    s2, c2 = surface(W, H)
    rounded_rect(c2, px + 1, py + 1, pw - 2, ph - 2, 15)
    set_colour(c2, S.TEAL_BORDER)
    c2.set_line_width(2)
    c2.stroke()
    # a teal band along the top, above where the speaker's name is written
    rounded_rect(c2, 24, 10, 976, 5, 2.5)
    set_colour(c2, S.TEAL_BORDER, 0.45)
    c2.fill()
    out = Image.alpha_composite(shadow, paper)
    return Image.alpha_composite(out, to_pil(s2))


@image('Images', 'inventory', 210, 64)
def draw_inventory():
    W, H = 210, 64
    shadow = soft_shadow(W, H, lambda c: rounded_rect(c, 1, 1, 207, 61, 9), 1, 2, 1.5, 0.35)
    s, c = surface(W, H)
    rounded_rect(c, 1, 1, 207, 61, 9)
    set_colour(c, S.PAPER, 0.93)
    c.fill_preserve()
    set_colour(c, S.TEAL_BORDER)
    c.set_line_width(2)
    c.stroke()
    for i, (x, key) in enumerate(((4, 'Z'), (76, 'X'), (148, 'C'))):
        rounded_rect(c, x + 1, 4, 56, 56, 6)
        set_colour(c, '#e2dfd3')
        c.fill_preserve()
        set_colour(c, S.TEAL_BORDER)
        c.set_line_width(2)
        c.stroke()
        # inner shadow along the top and left: the cell is a recess
        c.move_to(x + 4, 57)
        c.line_to(x + 4, 9)
        c.curve_to(x + 4, 7, x + 5, 6.5, x + 8, 6.5)
        c.line_to(x + 54, 6.5)
        set_colour(c, '#c4c0b2')
        c.set_line_width(2)
        c.stroke()
        # key label tab in the bottom-right corner
        rounded_rect(c, x + 41, 45, 14, 13, 3)
        set_colour(c, S.TEAL_BORDER)
        c.fill()
        set_colour(c, S.PAPER)
        c.set_line_width(1.7)
        letters.stroke_text(c, key, x + 44.3, 48.5, 6.5, 1.0, 1.7)
    return Image.alpha_composite(shadow, to_pil(s))


@image('Images', 'exclaim', 64, 64)
def draw_exclaim():
    s, c = surface(64, 64)
    # a spiky alarm burst, red with the outline, and a white bang in it
    pts = []
    n = 11
    for i in range(2 * n):
        a = -math.pi / 2 + i * math.pi / n
        r = 29 if i % 2 == 0 else 21
        pts.append((32 + r * math.cos(a), 33 + r * math.sin(a) * 0.97))
    poly(c, pts)
    fill_outline(c, S.RED)
    # cel shadow on the lower right
    c.save()
    poly(c, pts)
    c.clip()
    c.arc(20, 20, 40, 0, 2 * math.pi)
    c.rectangle(0, 0, 64, 64)
    c.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    set_colour(c, shade(S.RED))
    c.fill()
    c.restore()
    c.set_fill_rule(cairo.FILL_RULE_WINDING)
    poly(c, pts)
    outline_path(c)
    # the bang
    poly(c, [(27.5, 13), (36.5, 13), (34.5, 38), (29.5, 38)])
    fill_outline(c, '#ffffff')
    ellipse(c, 32, 46, 4.6, 4.6)
    fill_outline(c, '#ffffff')
    return to_pil(s)


# ---------------------------------------------------------------- overlays ---

def jittered(points, amp, r):
    return [(x + r.uniform(-amp, amp), y + r.uniform(-amp, amp)) for (x, y) in points]


def marker_stroke(ctx, pts, w0, w1, r, colour='#111116'):
    """A felt-marker stroke whose width wanders between w0 and w1 along its length."""
    set_colour(ctx, colour)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    n = len(pts)
    phase = r.uniform(0, 6.28)
    speed = r.uniform(0.02, 0.07)
    i = 0
    while i < n - 1:
        j = min(n - 1, i + 6)
        t = i * speed + phase
        wdt = w0 + (w1 - w0) * (0.5 + 0.5 * math.sin(t))
        ctx.move_to(*pts[i])
        for k in range(i + 1, j + 1):
            ctx.line_to(*pts[k])
        ctx.set_line_width(wdt)
        ctx.stroke()
        i = j


def scribble_loops(r, W, H):
    """A run of loops drifting across the picture, like a pen gone mad."""
    x, y = r.uniform(-80, W * 0.6), r.uniform(0, H)
    ang = r.uniform(-0.6, 0.6) + (0 if r.random() < 0.5 else math.pi)
    if x > W * 0.5:
        ang = math.pi + r.uniform(-0.5, 0.5)
    step = r.uniform(5, 9)
    rad = r.uniform(25, 80)
    turns = r.uniform(5, 14)
    ecc = r.uniform(0.45, 1.0)
    pts = []
    nstep = int(turns * 28)
    for i in range(nstep):
        t = i / 28.0 * 2 * math.pi
        rr = rad * (0.75 + 0.35 * math.sin(i * 0.037 + rad))
        px = x + math.cos(ang) * step * i / 3.2 + rr * math.cos(t)
        py = y + math.sin(ang) * step * i / 3.2 + rr * ecc * math.sin(t)
        pts.append((px, py))
    return jittered(pts, 1.6, r)


def scribble_zigzag(r, W, H):
    x, y = r.uniform(0, W), r.uniform(0, H)
    ang = r.uniform(0, math.pi)
    amp = r.uniform(60, 220)
    n = r.randint(6, 16)
    pts = []
    for i in range(n):
        d = i * r.uniform(14, 30)
        side = amp * (1 if i % 2 else -1) * r.uniform(0.7, 1.1)
        px = x + math.cos(ang) * d - math.sin(ang) * side
        py = y + math.sin(ang) * d + math.cos(ang) * side
        pts.append((px, py))
    # round the corners a little: densify
    out = []
    for a, b in zip(pts, pts[1:]):
        for k in range(8):
            out.append((a[0] + (b[0] - a[0]) * k / 8.0, a[1] + (b[1] - a[1]) * k / 8.0))
    return jittered(out, 1.2, r)


def scribble_slash(r, W, H):
    x, y = r.uniform(-100, W), r.uniform(-50, H)
    ang = r.uniform(-1.2, 1.2)
    ln = r.uniform(300, 900)
    bend = r.uniform(-90, 90)
    pts = []
    for i in range(40):
        t = i / 39.0
        px = x + math.cos(ang) * ln * t - math.sin(ang) * bend * math.sin(t * math.pi)
        py = y + math.sin(ang) * ln * t + math.cos(ang) * bend * math.sin(t * math.pi)
        pts.append((px, py))
    return jittered(pts, 0.8, r)


def draw_scrawl(W, H, seed):
    r = rng(seed)
    s, c = surface(W, H)
    target = 0.33
    kinds = [scribble_loops, scribble_loops, scribble_zigzag, scribble_slash]
    # Every stroke stays whole inside the picture: one that would run off an edge is drawn
    # again elsewhere, so the game never shows a scribble sliced off along a straight line.
    margin = 10
    for it in range(1200):
        kind = kinds[r.randrange(len(kinds))]
        pts = kind(r, W, H)
        w0 = r.uniform(6, 9)
        w1 = r.uniform(10, 14)
        xs, ys = [x for x, _ in pts], [y for _, y in pts]
        if min(xs) < margin or min(ys) < margin or max(xs) > W - margin or max(ys) > H - margin:
            continue
        marker_stroke(c, pts, w0, w1, r)
        if it % 3 == 2:
            s.flush()
            a = np.frombuffer(s.get_data(), np.uint8).reshape(H, s.get_stride())[:, 3:W * 4:4]
            if (a > 127).mean() >= target:
                break
    # a few ink spatters
    for i in range(r.randint(20, 40)):
        x, y = r.uniform(margin, W - margin), r.uniform(margin, H - margin)
        rad = r.uniform(2, 7)
        c.arc(x, y, rad, 0, 2 * math.pi)
        set_colour(c, '#111116')
        c.fill()
    return to_pil(s)


@image('Images', 'scrawl1', 1024, 659)
def draw_scrawl1():
    return draw_scrawl(1024, 659, 101)


@image('Images', 'scrawl2', 1024, 756)
def draw_scrawl2():
    return draw_scrawl(1024, 756, 202)


@image('Images', 'scrawl3', 1024, 885)
def draw_scrawl3():
    return draw_scrawl(1024, 885, 303)


@whole('druggrain')
def draw_druggrain():
    W, H = 1280, 800
    fog = fbm(W, H, 260, 7, 4)
    wisps = fbm(W, H, 90, 19, 3)
    wisps = np.clip((wisps - 0.45) * 3.0, 0, 1)
    grain = np.random.RandomState(23).rand(H, W)
    grain = np.asarray(Image.fromarray((grain * 255).astype(np.uint8)).filter(
        ImageFilter.GaussianBlur(0.6))).astype(np.float32) / 255.0
    v = 0.30 + 0.45 * fog + 0.18 * wisps + 0.45 * (grain - 0.5)
    v = np.clip(v, 0, 1)
    dark = np.array(S.hex_rgb('#4a4259'), np.float32)
    light = np.array(S.hex_rgb('#c2b8d4'), np.float32)
    rgb = dark[None, None, :] + (light - dark)[None, None, :] * v[..., None]
    # a hint of colour drifting through the fog: violet to grey
    hue = fbm(W, H, 400, 31, 2)[..., None]
    grey = rgb.mean(axis=2, keepdims=True)
    rgb = grey + (rgb - grey) * (0.6 + 0.8 * hue)
    return Image.fromarray(np.clip(rgb, 0, 255).astype(np.uint8), 'RGB')


@image('Images', 'title', 850, 145)
def draw_title():
    W, H = 850, 145
    r = rng(77)
    nib = 0.30

    def jit(x, y):
        return (0.9 * math.sin(x * 0.09 + y * 0.05), 0.9 * math.cos(x * 0.07 - y * 0.08))

    # letters: (char, cap height, width scale); the two capitals stand taller
    word = [('Q', 92, 0.78), ('U', 64, 0.72), ('O', 64, 0.72), ('R', 64, 0.72), ('L', 64, 0.72),
            ('I', 64, 0.72), ('N', 64, 0.72), ("'", 64, 0.72), ('S', 64, 0.72), (' ', 64, 0.72),
            ('W', 92, 0.8), ('A', 64, 0.72), ('R', 64, 0.72)]
    base = 108
    lw = 15.0

    def layout():
        pen = 0.0
        out = []
        for ch, hgt, ws in word:
            sc = hgt / 44.0
            if ch == ' ':
                pen += 26
                continue
            x0, x1 = letters.extent(ch)
            out.append((ch, pen - x0 * sc * ws, base - hgt - 10 * sc, sc * ws, sc))
            pen += (x1 - x0) * sc * ws + (8 if ch != "'" else 16) + lw * 0.6
            if ch == 'N':
                pen += 6
        return out, pen
    placed, total = layout()
    off = (W - total) / 2.0 + 6

    def ink_paths(c, widen=0.0):
        for ch, x, y, sx, sy in placed:
            if ch == "'":
                continue
            c.new_path()
            letters.path(c, ch, x + off, y, sx, sy, jit)
            c.save()
            c.rotate(-0.55)
            c.scale(1.0, nib + widen / lw)
            c.set_line_width(lw + widen)
            c.stroke()
            c.restore()

    def drop(c, grow=0.0):
        # the red accent: the apostrophe is a falling drop of blood
        for ch, x, y, sx, sy in placed:
            if ch != "'":
                continue
            cx, cy = x + off + 30 * sx, y + 10 * sy + 10
            k = 1.3
            c.new_path()
            c.move_to(cx, cy - 15 * k - grow)
            c.curve_to(cx + 4 * k + grow, cy - 6 * k, cx + 9 * k + grow, cy + 2 * k, cx + 9 * k + grow, cy + 7 * k)
            c.curve_to(cx + 9 * k + grow, cy + 13 * k + grow, cx - 9 * k - grow, cy + 13 * k + grow,
                       cx - 9 * k - grow, cy + 7 * k)
            c.curve_to(cx - 9 * k - grow, cy + 2 * k, cx - 4 * k - grow, cy - 6 * k, cx, cy - 15 * k - grow)
            c.close_path()

    def underline(c, widen=0.0):
        c.new_path()
        x0, x1 = off - 4, off + total - 10
        c.move_to(x0, base + 17)
        c.curve_to(x0 + 200, base + 11, x1 - 260, base + 23, x1, base + 13)
        c.save()
        c.rotate(-0.55)
        c.scale(1.0, 0.45 + widen / 8.0)
        c.set_line_width(8 + widen)
        c.stroke()
        c.restore()

    # a pale halo keeps the ink legible over the dark ruins behind it
    hs, hc = surface(W, H)
    set_colour(hc, S.SAND)
    ink_paths(hc, 9)
    underline(hc, 9)
    drop(hc, 5)
    hc.fill()
    halo = to_pil(hs).filter(ImageFilter.GaussianBlur(3.2))
    ha = np.asarray(halo.getchannel('A')).astype(np.float32)
    ha = np.clip(ha * 1.6, 0, 215).astype(np.uint8)
    halo = Image.new('RGBA', (W, H), S.rgba(S.PAPER, 0))
    halo.putalpha(Image.fromarray(ha))

    s, c = surface(W, H)
    set_colour(c, S.INK)
    ink_paths(c)
    underline(c)
    # ink spatters
    for i in range(9):
        x = r.uniform(off, off + total)
        y = r.uniform(base + 22, base + 32)
        c.arc(x, y, r.uniform(0.8, 2.2), 0, 2 * math.pi)
        c.fill()
    drop(c)
    fill_outline(c, S.RED)
    # the drop's highlight
    for ch, x, y, sx, sy in placed:
        if ch == "'":
            cx, cy = x + off + 30 * sx, y + 10 * sy + 10
            ellipse(c, cx - 4.5, cy + 5, 2.4, 4.0)
            fill(c, '#f08a80')
    return Image.alpha_composite(halo, to_pil(s))


# ----------------------------------------------------------- future pieces ---

def blob_path(ctx, cx, cy, rx, ry, r, wob=0.25, n=14):
    pts = []
    phases = [r.uniform(0, 6.28) for _ in range(3)]
    for i in range(n):
        a = 2 * math.pi * i / n
        k = 1 + wob * (0.5 * math.sin(3 * a + phases[0]) + 0.3 * math.sin(5 * a + phases[1])
                       + 0.2 * math.sin(2 * a + phases[2]))
        pts.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
    # smooth closed curve through the points (Catmull-Rom)
    ctx.move_to(*pts[0])
    for i in range(n):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        ctx.curve_to(p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6,
                     p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6, p2[0], p2[1])
    ctx.close_path()


def draw_blood(W, H, seed):
    r = rng(seed)
    s, c = surface(W, H)
    cx, cy = W * r.uniform(0.42, 0.55), H * r.uniform(0.45, 0.58)
    parts = []
    # the main pool and its lobes (flattened: the ground is seen at an angle)
    parts.append((cx, cy, W * 0.30, H * 0.20, 0.32))
    for i in range(r.randint(3, 5)):
        a = r.uniform(0, 6.28)
        d = r.uniform(0.12, 0.26)
        parts.append((cx + math.cos(a) * W * d, cy + math.sin(a) * H * d * 0.8,
                      W * r.uniform(0.09, 0.16), H * r.uniform(0.07, 0.12), 0.3))
    # droplets flung one way
    ang = r.uniform(0, 6.28)
    for i in range(r.randint(7, 12)):
        d = r.uniform(0.34, 0.47)
        a = ang + r.uniform(-0.9, 0.9)
        rad = r.uniform(2.0, 6.5) * (1.2 - d)
        x = cx + math.cos(a) * W * d
        y = cy + math.sin(a) * H * d * 0.85
        x = min(max(x, rad + 3), W - rad - 3)
        y = min(max(y, rad + 3), H - rad - 3)
        parts.append((x, y, rad * 1.25, rad, 0.1))
    mask_s, mc = surface(W, H)
    for (x, y, rx, ry, wob) in parts:
        blob_path(mc, x, y, rx, ry, r, wob)
        mc.set_source_rgba(1, 1, 1, 1)
        mc.fill()
    mask = to_pil(mask_s).getchannel('A')
    # rim: the edge of the pool is darker, dried
    rim = mask.filter(ImageFilter.MinFilter(5))
    arr = np.zeros((H, W, 4), np.uint8)
    arr[..., :3] = S.hex_rgb(shade(S.BLOOD, 0.62))
    m = np.asarray(mask)
    inner = np.asarray(rim)
    col = np.array(S.hex_rgb(S.BLOOD), np.float32)
    n = fbm(W, H, 18, seed, 2)[..., None]
    body = np.clip(col * (0.9 + 0.25 * n), 0, 255)
    t = (inner.astype(np.float32) / 255.0)[..., None]
    arr[..., :3] = (arr[..., :3] * (1 - t) + body * t).astype(np.uint8)
    arr[..., 3] = m
    img = Image.fromarray(arr, 'RGBA')
    # a wet sheen at the top left of the main pool
    s2, c2 = surface(W, H)
    ellipse(c2, cx - W * 0.09, cy - H * 0.06, W * 0.08, H * 0.025)
    set_colour(c2, '#d86a5e', 0.55)
    c2.fill()
    ellipse(c2, cx - W * 0.15, cy - H * 0.035, W * 0.015, H * 0.011)
    set_colour(c2, '#e89a8e', 0.6)
    c2.fill()
    sheen = to_pil(s2)
    sheen.putalpha(Image.fromarray(np.minimum(np.asarray(sheen.getchannel('A')), inner)))
    return Image.alpha_composite(img, sheen)


@image('Images', 'blood1', 119, 128)
def draw_blood1():
    return draw_blood(119, 128, 1)


@image('Images', 'blood2', 114, 128)
def draw_blood2():
    return draw_blood(114, 128, 2)


@image('Images', 'blood3', 113, 128)
def draw_blood3():
    return draw_blood(113, 128, 5)


def flower(W, H, heads, petal, centre, seed):
    r = rng(seed)
    s, c = surface(W, H)
    cx = W / 2.0
    # stem and leaves
    for (hx, hy, rad) in heads:
        c.move_to(cx, H - 2)
        c.curve_to(cx, H - 12, hx + (cx - hx) * 0.3, hy + 14, hx, hy + 2)
        set_colour(c, OUTLINE)
        c.set_line_width(4.2)
        c.stroke()
        c.move_to(cx, H - 2)
        c.curve_to(cx, H - 12, hx + (cx - hx) * 0.3, hy + 14, hx, hy + 2)
        set_colour(c, shade(S.SAGE, 0.8))
        c.set_line_width(1.6)
        c.stroke()
    for side in (-1, 1):
        c.move_to(cx, H - 6)
        c.curve_to(cx + side * 5, H - 14, cx + side * 10, H - 14, cx + side * 11, H - 19)
        c.curve_to(cx + side * 6, H - 18, cx + side * 1, H - 13, cx, H - 6)
        c.close_path()
        fill_outline(c, S.SAGE)
    for (hx, hy, rad) in heads:
        n = 5 if rad > 5 else 5
        for i in range(n):
            a = -math.pi / 2 + 2 * math.pi * i / n + r.uniform(-0.1, 0.1)
            ellipse(c, hx + math.cos(a) * rad * 0.55, hy + math.sin(a) * rad * 0.5,
                    rad * 0.55, rad * 0.48)
            fill_outline(c, petal)
        # the lit petals at the top left stay bright, the rest take the shadow
        for i in range(n):
            a = -math.pi / 2 + 2 * math.pi * i / n
            if math.cos(a) > 0.2 or math.sin(a) > 0.5:
                ellipse(c, hx + math.cos(a) * rad * 0.62, hy + math.sin(a) * rad * 0.56,
                        rad * 0.32, rad * 0.26)
                fill(c, shade(petal, 0.86))
        ellipse(c, hx, hy, rad * 0.32, rad * 0.3)
        fill_outline(c, centre)
    return to_pil(s)


@image('Images', 'flower1', 26, 40)
def draw_flower1():
    return flower(26, 40, [(13, 11, 9.5)], S.FLOWER_PINK, S.FLOWER_YELLOW, 1)


@image('Images', 'flower2', 25, 40)
def draw_flower2():
    return flower(25, 40, [(12.5, 12, 9.0)], S.FLOWER_YELLOW, '#c0602a', 2)


@image('Images', 'flower3', 32, 40)
def draw_flower3():
    return flower(32, 40, [(9, 14, 6.5), (22, 10, 7.0), (17, 22, 5.5)], S.FLOWER_WHITE,
                  S.FLOWER_YELLOW, 3)


@image('Images', 'coffin', 98, 160)
def draw_coffin():
    W, H = 98, 160
    s, c = surface(W, H)
    d = 16    # visible depth of the coffin's side

    def lid(dy=0.0):
        return [(33, 3 + dy), (65, 3 + dy), (95, 40 + dy), (80, 140 + dy - d + 12),
                (18, 140 + dy - d + 12), (3, 40 + dy)]
    top = lid()
    side = lid(d)
    # side faces: the lid shape pushed down, joined to the lid
    hull = [top[0], top[1], top[2], side[2], side[3], side[4], side[5], top[5]]
    opoly(c, hull, shade(WOOD_DARK, 0.72))
    # plank seams on the side
    line(c, [(side[5][0] + 1, side[5][1] - d / 2), (side[4][0] + 1, side[4][1] - d / 2)],
         shade(WOOD_DARK, 0.55), 1.2)
    line(c, [(side[2][0] - 1, side[2][1] - d / 2), (side[3][0] - 1, side[3][1] - d / 2)],
         shade(WOOD_DARK, 0.55), 1.2)
    opoly(c, top, WOOD_DARK)
    # the lid's raised panel and grain
    inset = [(36, 12), (62, 12), (86, 42), (74, 124), (24, 124), (12, 42)]
    poly(c, inset)
    set_colour(c, tint(WOOD_DARK, 0.12))
    c.fill_preserve()
    set_colour(c, shade(WOOD_DARK, 0.7))
    c.set_line_width(1.5)
    c.stroke()
    # right part of the panel in shadow (light from the top left)
    poly(c, [(62, 12), (86, 42), (74, 124), (58, 124), (66, 42), (52, 12)])
    set_colour(c, shade(WOOD_DARK, 0.88), 0.8)
    c.fill()
    r = rng(9)
    for i in range(6):
        x = 22 + i * 10 + r.uniform(-2, 2)
        c.move_to(x, 20 + r.uniform(0, 10))
        c.curve_to(x + 2, 60, x - 2, 90, x + 1, 118)
        set_colour(c, shade(WOOD_DARK, 0.82), 0.7)
        c.set_line_width(1)
        c.stroke()
    # brass cross
    poly(c, [(46, 34), (52, 34), (52, 50), (62, 50), (62, 56), (52, 56), (52, 86), (46, 86),
             (46, 56), (36, 56), (36, 50), (46, 50)])
    fill_outline(c, BRASS)
    line(c, [(51, 36), (51, 49)], shade(BRASS), 1.5)
    line(c, [(51, 57), (51, 84)], shade(BRASS), 1.5)
    # brass handles on the sides
    for (x, y) in ((5, 70), (12, 110), (93, 70), (86, 110)):
        obox(c, x - 3, y + 6, 6, 8, BRASS, 2)
    # a few white lilies and a sage sprig laid on the lid
    for (x, y, a) in ((30, 98, -0.5), (40, 104, -0.2), (58, 101, 0.3)):
        c.move_to(x, y)
        c.line_to(x + 20 * math.sin(a) + 8, y + 18)
        set_colour(c, OUTLINE)
        c.set_line_width(3.5)
        c.stroke()
        c.move_to(x, y)
        c.line_to(x + 20 * math.sin(a) + 8, y + 18)
        set_colour(c, S.SAGE)
        c.set_line_width(1.5)
        c.stroke()
    for (x, y) in ((30, 97), (41, 103), (58, 100)):
        for i in range(5):
            a = -math.pi / 2 + i * 2 * math.pi / 5
            ellipse(c, x + math.cos(a) * 3.2, y + math.sin(a) * 3, 3.2, 2.7)
            fill_outline(c, S.FLOWER_WHITE)
        ellipse(c, x, y, 1.6, 1.6)
        fill(c, S.FLOWER_YELLOW)
    return to_pil(s)


# ----------------------------------------------------------- ward fixtures ---

METAL = S.METAL
DOOR_PAINT = '#9cc3b6'      # the ward's doors: a deeper mint than the walls
FRAME = S.TRIM


def porthole(c, cx, cy, rx, ry):
    ellipse(c, cx, cy, rx + 3, ry + 3)
    fill_outline(c, METAL)
    ellipse(c, cx, cy, rx, ry)
    fill_outline(c, '#bcd7e0')
    # a reflection streak across the glass
    c.save()
    ellipse(c, cx, cy, rx, ry)
    c.clip()
    poly(c, [(cx - rx, cy + ry * 0.2), (cx + rx * 0.2, cy - ry), (cx + rx * 0.6, cy - ry),
             (cx - rx, cy + ry * 0.8)])
    fill(c, '#ffffff', 0.55)
    poly(c, [(cx + rx * 0.1, cy + ry), (cx + rx, cy - ry * 0.1), (cx + rx, cy + ry)])
    fill(c, shade('#bcd7e0', 0.85))
    c.restore()
    ellipse(c, cx, cy, rx, ry)
    outline_path(c)


@image('Images', 'bigdoor', 138, 204)
def draw_bigdoor():
    # Two leaves in the left wall, seen as that wall is drawn: folded out, the
    # floor at the right (x 138), the top of the doors at the left.  The top 12
    # rows stay clear: the door frame and the socket there belong to the wall.
    s, c = surface(138, 204)
    top, bot = 12, 203
    mid = (top + bot) / 2.0
    for (y0, y1) in ((top, mid), (mid, bot)):
        obox(c, 4, y0, 131, y1 - y0, DOOR_PAINT)
        # cel shadow on the far half of each leaf (light from the top left)
        rect(c, 5, y0 + (y1 - y0) * 0.62, 129, (y1 - y0) * 0.38 - 1, shade(DOOR_PAINT, 0.88))
        c.rectangle(4, y0, 131, y1 - y0)
        outline_path(c)
        # panel mouldings
        obox(c, 58, y0 + 10, 58, y1 - y0 - 20, tint(DOOR_PAINT, 0.15), 3)
        # kick plate at the floor end
        obox(c, 120, y0 + 6, 12, y1 - y0 - 12, METAL, 2)
        line(c, [(126, y0 + 10), (126, y1 - 10)], tint(METAL, 0.4), 1.5)
        porthole(c, 34, (y0 + y1) / 2.0, 15, 22)
    # push bars across the meeting edge
    obox(c, 62, mid - 12, 40, 8, METAL, 3)
    obox(c, 62, mid + 4, 40, 8, METAL, 3)
    line(c, [(4, mid), (135, mid)], OUTLINE, 2.5)
    return to_pil(s)


@image('Images', 'socket', 18, 24)
def draw_socket():
    s, c = surface(18, 24)
    obox(c, 1.5, 1.5, 15, 21, '#f6f6f2', 3)
    rect(c, 11, 3, 4, 18, '#d9dbd6')
    rounded_rect(c, 1.5, 1.5, 15, 21, 3)
    outline_path(c)
    # two round holes and the earth pin
    for (x, y) in ((6.5, 14), (11.5, 14)):
        ellipse(c, x, y, 1.3, 2.0)
        fill(c, OUTLINE)
    rect(c, 8, 8, 2, 3, OUTLINE)
    # a little red switch
    obox(c, 6, 3.5, 6, 3.2, S.RED, 1)
    return to_pil(s)


@image('Images', 'tv', 115, 149)
def draw_tv():
    s, c = surface(115, 149)
    # trolley: a low cabinet on castors
    for x in (14, 98):
        ellipse(c, x, 143, 6, 4.5)
        fill_outline(c, '#3a3f44')
    block(c, 4, 96, 107, 12, 32, tint(METAL, 0.25), METAL)
    rect(c, 80, 108, 30, 30, shade(METAL, 0.9))
    c.rectangle(4, 107, 107, 33)
    outline_path(c)
    line(c, [(56, 112), (56, 136)], OUTLINE, 1.5)
    obox(c, 44, 120, 8, 4, '#d8dadb', 2)
    obox(c, 60, 120, 8, 4, '#d8dadb', 2)
    # the set: a deep old cabinet television
    body = '#5a5e66'
    block(c, 8, 20, 99, 16, 64, tint(body, 0.2), body)
    rect(c, 86, 37, 20, 62, shade(body, 0.85))
    c.rectangle(8, 35, 99, 65)
    outline_path(c)
    # the screen, dark and glassy (it only comes alive when plugged in)
    rounded_rect(c, 15, 41, 66, 52, 10)
    fill_outline(c, '#26332f')
    c.save()
    rounded_rect(c, 15, 41, 66, 52, 10)
    c.clip()
    poly(c, [(15, 70), (48, 41), (62, 41), (15, 84)])
    fill(c, '#ffffff', 0.14)
    c.restore()
    rounded_rect(c, 19, 45, 58, 44, 8)
    set_colour(c, '#3d4d47')
    c.set_line_width(1.2)
    c.stroke()
    # knobs and speaker
    for y in (48, 62):
        ellipse(c, 95, y, 4.5, 4.5)
        fill_outline(c, '#c9ccce')
    for y in range(74, 92, 4):
        line(c, [(89, y), (101, y)], OUTLINE, 1.2)
    # rabbit-ear aerial
    for (x1, y1) in ((34, 2), (83, 5)):
        line(c, [(58, 26), (x1, y1)], OUTLINE, 3.2)
        line(c, [(58, 26), (x1, y1)], '#c9ccce', 1.2)
    ellipse(c, 58, 26, 9, 4)
    fill_outline(c, '#3a3f44')
    return to_pil(s)


@image('Images', 'tvcord', 109, 76)
def draw_tvcord():
    # Runs from behind the television's cabinet (at the right, hidden under
    # it) in a lazy loop across the floor to the socket at the left.
    s, c = surface(109, 76)
    pts = [(104, 22), (80, 30), (74, 64), (50, 70), (34, 52), (24, 64), (16, 68)]
    c.move_to(*pts[0])
    c.curve_to(92, 22, 84, 40, 78, 56)
    c.curve_to(72, 72, 52, 74, 44, 62)
    c.curve_to(38, 52, 30, 52, 24, 60)
    c.curve_to(21, 64, 19, 66, 17, 66)
    set_colour(c, OUTLINE)
    c.set_line_width(5)
    c.stroke_preserve()
    set_colour(c, '#4a4e55')
    c.set_line_width(2.2)
    c.stroke()
    # the plug, pushed into the socket (whose plate is drawn over its prongs)
    obox(c, 12, 59, 13, 14, '#2e3136', 3)
    rect(c, 14, 61, 5, 9, '#4a4e55')
    return to_pil(s)


def office_door(c, ox, oy):
    """The closed office front (122 x 150) with its origin at (ox, oy)."""
    # cap of the partition, then its face
    obox(c, ox + 1, oy + 1, 120, 9, WALL_CAP)
    obox(c, ox + 1, oy + 9, 120, 140, S.WALL)
    rect(c, ox + 88, oy + 10, 32, 129, shade(S.WALL, 0.92))
    rect(c, ox + 2, oy + 96, 118, 4, S.TRIM)          # dado rail
    obox(c, ox + 1, oy + 139, 120, 10, shade(S.TRIM, 0.85))   # skirting
    c.rectangle(ox + 1, oy + 9, 120, 140)
    outline_path(c)
    # the door itself, dark varnished wood, in a teal frame
    obox(c, ox + 12, oy + 16, 66, 125, S.TRIM)
    obox(c, ox + 17, oy + 21, 56, 118, WOOD)
    rect(c, ox + 56, oy + 22, 16, 116, shade(WOOD, 0.85))
    c.rectangle(ox + 17, oy + 21, 56, 118)
    outline_path(c)
    obox(c, ox + 23, oy + 28, 44, 38, '#d7e4e6', 2)    # frosted glass
    poly(c, [(ox + 25, oy + 50), (ox + 45, oy + 30), (ox + 52, oy + 30), (ox + 25, oy + 57)])
    fill(c, '#ffffff', 0.6)
    text_centred(c, 'DR', ox + 45, oy + 40, 13, OUTLINE, 2.6)
    obox(c, ox + 24, oy + 78, 42, 52, tint(WOOD, 0.12), 2)     # lower panel
    obox(c, ox + 61, oy + 74, 9, 5, BRASS, 2)          # handle
    ellipse(c, ox + 65, oy + 85, 1.6, 2.4)
    fill(c, OUTLINE)
    # a brass name plate beside it
    obox(c, ox + 86, oy + 40, 28, 14, BRASS, 2)
    for i in range(3):
        line(c, [(ox + 90, oy + 45 + i * 3), (ox + 110 - i * 4, oy + 45 + i * 3)], shade(BRASS, 0.6), 1)


@image('Images', 'doctordoor', 122, 150)
def draw_doctordoor():
    s, c = surface(122, 150)
    office_door(c, 0, 0)
    return to_pil(s)


def plank(c, x0, y0, x1, y1, wdt, colour):
    dx, dy = x1 - x0, y1 - y0
    L = math.hypot(dx, dy)
    nx, ny = -dy / L * wdt / 2, dx / L * wdt / 2
    pts = [(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)]
    opoly(c, pts, colour)
    line(c, [(x0 + nx * 0.3, y0 + ny * 0.3), (x1 + nx * 0.3, y1 + ny * 0.3)], shade(colour, 0.8), 1)
    for t in (0.08, 0.92):
        ellipse(c, x0 + dx * t, y0 + dy * t, 1.8, 1.8)
        fill(c, '#2e3136')


@image('Images', 'doctordoorbarred', 170, 172)
def draw_doctordoorbarred():
    s, c = surface(170, 172)
    office_door(c, 48, 0)
    # planks nailed across the doorway
    plank(c, 54, 34, 128, 118, 13, '#c49a62')
    plank(c, 54, 110, 130, 44, 13, '#b88e58')
    plank(c, 52, 76, 132, 80, 12, '#caa46c')
    # and a chair jammed under the handle, tipped back onto its rear legs
    c.save()
    c.translate(44, 169)
    c.rotate(math.radians(34))
    leg = '#5a5e66'
    wood = '#b5834f'
    for (x0, y0, x1, y1) in ((0, 0, 0, -108), (44, -48, 44, 0)):
        line(c, [(x0, y0), (x1, y1)], OUTLINE, 6)
        line(c, [(x0, y0), (x1, y1)], leg, 2.5)
    obox(c, -4, -54, 52, 8, wood, 2)                 # seat, edge-on
    rect(c, 26, -53, 21, 6, shade(wood))
    obox(c, -5, -106, 12, 40, wood, 3)               # back rest
    rect(c, 1, -105, 5, 38, shade(wood))
    rounded_rect(c, -5, -106, 12, 40, 3)
    outline_path(c)
    c.restore()
    return to_pil(s)


@image('Images', 'doctordooropen', 199, 86)
def draw_doctordooropen():
    # The door swung out to the west against its stop; a lintel marks the
    # doorway.  The office grate sits above x 96..120, rows 0..26 stay clear.
    s, c = surface(199, 86)
    # the jamb of the doorway the leaf hangs on
    obox(c, 74, 32, 14, 8, WALL_CAP)
    obox(c, 74, 39, 14, 46, S.WALL)
    rect(c, 75, 72, 12, 4, S.TRIM)
    rect(c, 75, 79, 12, 5, shade(S.TRIM, 0.85))
    c.rectangle(74, 39, 14, 46)
    outline_path(c)
    # the leaf, seen at an angle: its edge and its face
    face = [(8, 10), (76, 32), (76, 84), (8, 70)]
    opoly(c, face, WOOD)
    poly(c, [(42, 21), (76, 32), (76, 84), (42, 77)])
    fill(c, shade(WOOD, 0.85))
    poly(c, face)
    outline_path(c)
    opoly(c, [(2, 8), (8, 10), (8, 70), (2, 68)], shade(WOOD, 0.7))   # thickness
    opoly(c, [(14, 18), (46, 28), (46, 44), (14, 35)], '#d7e4e6')    # its glass
    poly(c, [(16, 28), (30, 22), (36, 24), (16, 33)])
    fill(c, '#ffffff', 0.6)
    opoly(c, [(15, 48), (70, 63), (70, 77), (15, 64)], tint(WOOD, 0.12))
    obox(c, 18, 40, 5, 8, BRASS, 2)
    # hinges at the frame
    obox(c, 73, 36, 5, 8, '#c9ccce', 1)
    obox(c, 73, 70, 5, 8, '#c9ccce', 1)
    return to_pil(s)


def grate_body(c, ox, oy):
    obox(c, ox + 1, oy + 1, 22, 44, '#c9ccce', 2)
    rect(c, ox + 15, oy + 2, 7, 42, shade('#c9ccce', 0.88))
    rounded_rect(c, ox + 1, oy + 1, 22, 44, 2)
    outline_path(c)
    for i in range(8):
        y = oy + 6 + i * 4.8
        rect(c, ox + 4, y, 16, 2.6, '#2f343a')
        line(c, [(ox + 4, y + 3.1), (ox + 20, y + 3.1)], '#eef0f0', 0.8)
    for (x, y) in ((ox + 4, oy + 3.5), (ox + 20, oy + 3.5), (ox + 4, oy + 42.5), (ox + 20, oy + 42.5)):
        ellipse(c, x, y, 1, 1)
        fill(c, OUTLINE)


@image('Images', 'grate', 24, 46)
def draw_grate():
    s, c = surface(24, 46)
    grate_body(c, 0, 0)
    return to_pil(s)


@image('Images', 'gratetaped', 36, 53)
def draw_gratetaped():
    s, c = surface(36, 53)
    grate_body(c, 0, 0)
    tape = '#c8c6bd'
    r = rng(4)
    for (x0, y0, x1, y1, w) in ((-1, 5, 35, 31, 9), (1, 40, 34, 11, 9), (2, 23, 34, 25, 8),
                                (3, 48, 33, 46, 8)):
        dx, dy = x1 - x0, y1 - y0
        L = math.hypot(dx, dy)
        nx, ny = -dy / L * w / 2, dx / L * w / 2
        pts = [(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)]
        # torn, zig-zag ends
        pts = [pts[0], pts[1], (x1 + 1.5, y1 + r.uniform(-1, 1)), pts[2], pts[3],
               (x0 - 1.5, y0 + r.uniform(-1, 1))]
        opoly(c, pts, tape)
        line(c, [(x0 + nx * 0.4, y0 + ny * 0.4), (x1 + nx * 0.4, y1 + ny * 0.4)], '#e0e1dc', 1)
    return to_pil(s)


@image('Images', 'cupboarddoor', 127, 127)
def draw_cupboarddoor():
    s, c = surface(127, 127)
    obox(c, 1, 1, 125, 9, WALL_CAP)
    obox(c, 1, 9, 125, 117, S.WALL)
    rect(c, 92, 10, 33, 106, shade(S.WALL, 0.92))
    rect(c, 2, 72, 123, 4, S.TRIM)
    obox(c, 1, 116, 125, 10, shade(S.TRIM, 0.85))
    c.rectangle(1, 9, 125, 117)
    outline_path(c)
    # a grey steel store door
    obox(c, 10, 14, 74, 104, S.TRIM)
    obox(c, 15, 19, 64, 97, METAL)
    rect(c, 58, 20, 20, 95, shade(METAL, 0.88))
    c.rectangle(15, 19, 64, 97)
    outline_path(c)
    obox(c, 21, 26, 52, 16, '#f6f6f2', 2)
    fit_text(c, 'STORE', 47, 30, 44, 9, OUTLINE, 1.9)
    # vents at the foot of the door
    for i in range(4):
        line(c, [(26, 96 + i * 4), (68, 96 + i * 4)], shade(METAL, 0.6), 1.6)
    # handle and a stout padlock
    obox(c, 66, 60, 8, 12, '#c9ccce', 2)
    c.arc(70, 74, 4, math.pi, 2 * math.pi)
    set_colour(c, OUTLINE)
    c.set_line_width(3.2)
    c.stroke()
    obox(c, 64.5, 74, 11, 10, BRASS, 2)
    ellipse(c, 70, 78.5, 1.3, 1.8)
    fill(c, OUTLINE)
    # a warning sign: staff only
    poly(c, [(108, 22), (121, 45), (95, 45)])
    fill_outline(c, S.FLOWER_YELLOW)
    poly(c, [(108, 22), (121, 45), (95, 45)])
    set_colour(c, S.RED)
    c.set_line_width(2)
    c.stroke()
    text_centred(c, '!', 108.5, 29, 12, OUTLINE, 2.4)
    obox(c, 93, 52, 29, 14, '#f6f6f2', 2)
    fit_text(c, 'STAFF', 107.5, 55.5, 24, 7, S.RED, 1.5)
    return to_pil(s)


@image('Images', 'cupboarddooropen', 151, 41)
def draw_cupboarddooropen():
    # The steel leaf swung wide open, lying back against the crates at its
    # hinge side: seen from above, its top edge and a sliver of its face.
    s, c = surface(151, 41)
    face = [(28, 4), (146, 6), (146, 30), (28, 38)]
    opoly(c, face, METAL)
    poly(c, [(100, 5), (146, 6), (146, 30), (100, 33)])
    fill(c, shade(METAL, 0.88))
    poly(c, face)
    outline_path(c)
    opoly(c, [(22, 2), (28, 4), (28, 38), (22, 36)], shade(METAL, 0.7))
    opoly(c, [(40, 8), (80, 8.5), (80, 18), (40, 18.5)], '#f6f6f2')
    fit_text(c, 'STORE', 60, 10.5, 34, 5.5, OUTLINE, 1.3)
    for i in range(3):
        line(c, [(96 + i * 10, 12), (96 + i * 10, 28)], shade(METAL, 0.6), 1.4)
    obox(c, 30, 20, 7, 6, '#c9ccce', 2)
    # a wooden wedge keeping it open
    opoly(c, [(4, 30), (20, 24), (20, 36), (4, 38)], '#c49a62')
    return to_pil(s)


@image('Images', 'coffeemachine', 151, 129)
def draw_coffeemachine():
    s, c = surface(151, 129)
    # counter: worktop seen from above, cupboard front below
    block(c, 2, 58, 147, 38, 32, '#e9e4d6', '#b9c9c3')
    for x in (3, 51, 99):
        obox(c, x + 4, 100, 40, 24, tint('#b9c9c3', 0.2), 2)
        obox(c, x + 34, 106, 4, 9, '#c9ccce', 1)
    # the machine standing on it
    mach = '#3d4a55'
    obox(c, 14, 3, 72, 14, tint(mach, 0.25), 3)
    obox(c, 14, 14, 72, 70, mach, 2)
    rect(c, 66, 15, 19, 68, shade(mach, 0.8))
    rounded_rect(c, 14, 14, 72, 70, 2)
    outline_path(c)
    obox(c, 20, 19, 40, 13, SCREEN, 2)               # display
    text(c, '50P', 24, 22.5, 7, '#1f4d3e', 1.6)
    for i, col in enumerate(('#6b3e26', S.FLOWER_WHITE, '#9a6a44')):
        obox(c, 20 + i * 14, 37, 10, 8, col, 2)        # coffee, tea, chocolate
    obox(c, 66, 20, 12, 18, '#232a31', 2)              # coin slot plate
    line(c, [(72, 24), (72, 33)], '#c9ccce', 1.6)
    obox(c, 24, 50, 40, 30, '#1a2026', 3)               # dispensing nook
    poly(c, [(37, 62), (51, 62), (49, 78), (39, 78)])  # a paper cup
    fill_outline(c, S.FLOWER_WHITE)
    ellipse(c, 44, 62, 7, 2)
    fill_outline(c, '#5b3622')
    fit_text(c, 'COFFEE', 50, 5.5, 56, 6, S.FLOWER_WHITE, 1.5)
    # a stack of paper cups and a red-lidded sugar jar on the worktop
    for i in range(4):
        poly(c, [(97, 52 - i * 5), (113, 52 - i * 5), (111, 74 - i * 5), (99, 74 - i * 5)])
        fill_outline(c, S.FLOWER_WHITE)
    ellipse(c, 105, 37, 8, 2.4)
    fill_outline(c, tint(S.FLOWER_WHITE, 0.5))
    obox(c, 121, 58, 18, 22, '#d4e2e8', 4)
    rect(c, 131, 60, 7, 19, shade('#d4e2e8', 0.88))
    obox(c, 119, 54, 22, 7, S.RED, 2)
    return to_pil(s)


@image('Images', 'computer', 109, 110)
def draw_computer():
    s, c = surface(109, 110)
    # an old beige monitor on its stand, keyboard and mouse on the counter
    obox(c, 38, 58, 34, 12, shade(CREAM, 0.85), 3)
    block(c, 14, 2, 82, 10, 54, tint(CREAM, 0.1), CREAM)
    rect(c, 80, 13, 15, 52, shade(CREAM, 0.85))
    c.rectangle(14, 11, 82, 55)
    outline_path(c)
    obox(c, 20, 16, 58, 42, '#17302a', 5)
    c.save()
    rounded_rect(c, 20, 16, 58, 42, 5)
    c.clip()
    rect(c, 20, 16, 58, 42, '#1e4a3e')
    for i, w in enumerate((34, 22, 40, 18)):
        rect(c, 25, 22 + i * 7, w, 3, SCREEN, 0.9)
    rect(c, 25, 50, 26, 4, SCREEN)                      # the password field
    rect(c, 53, 50, 3, 4, '#ffffff')
    poly(c, [(20, 40), (48, 16), (58, 16), (20, 50)])
    fill(c, '#ffffff', 0.10)
    c.restore()
    ellipse(c, 88, 60, 2, 2)
    fill(c, '#5fd06a')
    # no sticky note on the bezel: the password note the player hunts for is an item of its
    # own, and a painted one would look just like it
    # keyboard
    poly(c, [(16, 74), (88, 74), (92, 92), (12, 92)])
    fill_outline(c, CREAM)
    for row in range(3):
        y = 77 + row * 4.6
        for k in range(11):
            x = 18 + k * 6.4 - row * 0.8 + row * 0.2
            rect(c, x, y, 4.6, 3.0, shade(CREAM, 0.78))
    rect(c, 34, 90, 34, 1.5, shade(CREAM, 0.7))
    # mouse and its cable
    c.move_to(100, 80)
    c.curve_to(104, 70, 100, 64, 94, 60)
    set_colour(c, OUTLINE)
    c.set_line_width(1.5)
    c.stroke()
    ellipse(c, 100, 84, 5, 6)
    fill_outline(c, CREAM)
    return to_pil(s)


@image('Images', 'nursesstation', 683, 118)
def draw_nursesstation():
    W, H = 683, 118
    s, c = surface(W, H)
    top = '#e9e4d6'
    # the counter: a deep worktop, a teal front with mint panels
    obox(c, 2, 90, W - 4, 26, S.TRIM)
    for i in range(9):
        x = 10 + i * 74.5
        obox(c, x, 95, 64, 16, tint(S.TRIM, 0.35), 2)
    c.rectangle(2, 90, W - 4, 26)
    outline_path(c)
    # a red cross on the front, centre
    obox(c, 321, 92, 40, 22, '#f6f6f2', 3)
    red_cross(c, 341, 103, 16)
    obox(c, 2, 3, W - 4, 89, top, 6)
    # raised back ledge (the staff side), and the cel shadow under its lip
    obox(c, 2, 3, W - 4, 10, tint(top, 0.3), 4)
    rect(c, 4, 13, W - 8, 5, shade(top, 0.9))
    line(c, [(8, 86), (W - 8, 86)], shade(top, 0.86), 2)
    # things on the desk, kept to three strips: the rest stays bare, so that an item lying
    # on the desk is never mistaken for the clutter. Bare: 56 to 150 along the desk (the
    # fruit bowl's spot, 70, where a heap may lie) and 250 to 630 (the computer and the three
    # station spots, 274, 429 and 549).
    r = rng(12)
    # clipboards and papers
    for (x, y, a) in ((156, 28, -0.05), (184, 44, 0.08)):
        c.save()
        c.translate(x, y)
        c.rotate(a)
        obox(c, 0, 0, 34, 40, '#f7f5ee', 1)
        for k in range(5):
            line(c, [(5, 9 + k * 6), (29 - r.uniform(0, 8), 9 + k * 6)], '#9aa3a8', 1)
        c.restore()
    obox(c, 222, 22, 26, 38, '#8a6a4a', 3)            # clipboard
    obox(c, 225, 28, 20, 28, '#f7f5ee', 1)
    obox(c, 229, 19, 12, 6, '#c9ccce', 2)
    # a potted plant
    poly(c, [(648, 46), (668, 46), (665, 66), (651, 66)])
    fill_outline(c, '#c06d48')
    for (dx, dy) in ((-12, -14), (0, -22), (12, -16), (-6, -26), (8, -28)):
        ellipse(c, 658 + dx * 0.8, 44 + dy * 0.6, 6, 4)
        fill_outline(c, S.SAGE)
    # a file tray
    obox(c, 8, 26, 44, 30, '#c9ccce', 3)
    obox(c, 12, 22, 36, 26, '#f7f5ee', 1)
    # a box of gloves with a blue tissue poking out
    obox(c, 640, 72, 30, 12, '#f6f6f2', 2)
    ellipse(c, 655, 74, 6, 3)
    fill_outline(c, S.BLANKET)
    return to_pil(s)


# ---------------------------------------------------------------- the ward ---

# Where the ward's things stand (screen units); the fixtures draw themselves.
CAP = 12                  # thickness of the walls' caps, seen from above
BACK_FLOOR = 166          # the back wall meets the floor here
LEFT_FLOOR = 140          # the left wall meets the floor here
DOOR_TOP, DOOR_BOT = 324, 537
OFFICE_X, OFFICE_FACE_TOP, OFFICE_FLOOR, OFFICE_BOT = 1146, 92, 252, 400
RIGHT_CAP = 1270
STORE_X, STORE_TOP, STORE_FLOOR = 1146, 541, 570
SHELF_X = 1221
CRATES_TOP = 676

# Beds: (x, y, w, h, kind); kind 'v' stands head to the wall, 'hl'/'hr' lies
# across with its head at the left / right.  Each stands beside its patient spot.
BEDS = [(340, 160, 112, 80, 'hl'),    # spot 0 at (270, 167)
        (376, 250, 74, 120, 'v'),     # spot 1 at (306, 246)
        (278, 410, 74, 120, 'v'),     # spot 2 at (207, 435)
        (528, 150, 74, 120, 'v'),     # spot 3 at (457, 167)
        (462, 270, 74, 120, 'v'),     # spot 4 at (555, 284)
        (752, 296, 74, 120, 'v'),     # spot 5 at (681, 305)
        (622, 150, 74, 120, 'v'),     # spot 6 at (700, 167)
        (962, 388, 74, 120, 'v'),     # spot 7 at (890, 388)
        (886, 150, 74, 120, 'v'),     # spot 8 at (965, 185)
        (994, 258, 72, 120, 'v')]      # spot 9 at (1066, 167), clear of the office door's swing


def back_wall_face(c, x0, x1, y0, y1, rail, skirt=10):
    """The mint wall face between y0 and y1 (floor), with dado rail and skirting."""
    g = cairo.LinearGradient(0, y0, 0, y1)
    g.add_color_stop_rgba(0, *S.rgbf(tint(S.WALL, 0.28)))
    g.add_color_stop_rgba(1, *S.rgbf(S.WALL))
    c.rectangle(x0, y0, x1 - x0, rail - y0)
    c.set_source(g)
    c.fill()
    rect(c, x0, rail, x1 - x0, y1 - rail, shade(S.WALL, 0.93))
    rect(c, x0, rail - 3, x1 - x0, 6, S.TRIM)
    line(c, [(x0, rail - 3), (x1, rail - 3)], OUTLINE, 1.5)
    line(c, [(x0, rail + 3), (x1, rail + 3)], shade(S.TRIM, 0.7), 1.2)
    rect(c, x0, y1 - skirt, x1 - x0, skirt, shade(S.TRIM, 0.85))
    line(c, [(x0, y1 - skirt), (x1, y1 - skirt)], OUTLINE, 1.5)
    line(c, [(x0, y1 - 0.5), (x1, y1 - 0.5)], OUTLINE, 2)


def ward_window(c, x, y, w, h, r, blinds):
    obox(c, x - 5, y - 5, w + 10, h + 10, S.TRIM)
    # sky: a pale, overcast afternoon over the town
    g = cairo.LinearGradient(0, y, 0, y + h)
    g.add_color_stop_rgba(0, *S.rgbf('#b9cdd8'))
    g.add_color_stop_rgba(1, *S.rgbf('#e3ebe9'))
    c.rectangle(x, y, w, h)
    c.set_source(g)
    c.fill()
    # far roofs
    pts = [(x, y + h)]
    xx = x
    while xx < x + w:
        bw = r.uniform(10, 26)
        bh = r.uniform(10, 34)
        pts += [(xx, y + h - bh), (min(x + w, xx + bw), y + h - bh)]
        xx += bw
    pts.append((x + w, y + h))
    poly(c, pts)
    fill(c, '#9fb2bc')
    for i in range(6):
        ex = x + r.uniform(5, w - 5)
        ellipse(c, ex, y + r.uniform(8, 26), r.uniform(8, 20), r.uniform(3, 5))
        fill(c, '#ffffff', 0.5)
    # venetian blinds, let down part way
    bh = h * blinds
    rect(c, x, y, w, bh, '#eef0ea')
    for k in range(int(bh / 5)):
        line(c, [(x, y + k * 5 + 4.5), (x + w, y + k * 5 + 4.5)], '#c8cdc6', 1)
    line(c, [(x, y + bh), (x + w, y + bh)], shade(S.TRIM, 0.8), 2.5)
    line(c, [(x + w * 0.7, y + bh), (x + w * 0.7, y + bh + 12)], OUTLINE, 1)
    # mullion and transom
    rect(c, x + w / 2 - 2.5, y, 5, h, S.TRIM)
    c.rectangle(x + w / 2 - 2.5, y, 5, h)
    outline_path(c)
    c.rectangle(x, y, w, h)
    outline_path(c)
    # the sill: a ledge seen from above
    block(c, x - 9, y + h + 4, w + 18, 5, 5, tint(S.WALL, 0.5), S.TRIM)


def radiator(c, x, y, w, h):
    obox(c, x, y, w, h, '#eef0ec', 3)
    rect(c, x + w * 0.7, y + 2, w * 0.3 - 2, h - 4, shade('#eef0ec', 0.9))
    rounded_rect(c, x, y, w, h, 3)
    outline_path(c)
    for k in range(1, int(w / 8)):
        line(c, [(x + k * 8, y + 4), (x + k * 8, y + h - 4)], '#b9bfbf', 1.5)
    obox(c, x + w - 2, y + h - 10, 7, 6, METAL, 2)       # the valve


def wall_clock(c, cx, cy, rad):
    ellipse(c, cx + 2, cy + 3, rad + 1, rad + 1)
    fill(c, OUTLINE, 0.18)
    ellipse(c, cx, cy, rad, rad)
    fill_outline(c, S.TRIM)
    ellipse(c, cx, cy, rad - 4, rad - 4)
    fill_outline(c, '#fbfaf5')
    for i in range(12):
        a = i * math.pi / 6
        r0 = rad - 7 if i % 3 else rad - 10
        line(c, [(cx + math.cos(a) * r0, cy + math.sin(a) * r0),
                 (cx + math.cos(a) * (rad - 5.5), cy + math.sin(a) * (rad - 5.5))], OUTLINE, 1.6)
    # twenty past ten: nearly tea time
    for a, ln, wdt in ((-math.pi / 2 + 10.33 * math.pi / 6, rad * 0.5, 3), (-math.pi / 2 + 4 * math.pi / 6, rad * 0.72, 2)):
        line(c, [(cx, cy), (cx + math.cos(a) * ln, cy + math.sin(a) * ln)], OUTLINE, wdt)
    line(c, [(cx, cy), (cx + math.cos(0.5) * rad * 0.75, cy + math.sin(0.5) * rad * 0.75)], S.RED, 1)
    ellipse(c, cx, cy, 2, 2)
    fill(c, S.RED)


def floor_tiles(c, x0, y0, x1, y1, ox, oy, tw, th, a, b):
    rect(c, x0, y0, x1 - x0, y1 - y0, a)
    c.save()
    c.rectangle(x0, y0, x1 - x0, y1 - y0)
    c.clip()
    i0 = int(math.floor((x0 - ox) / tw)) - 1
    j0 = int(math.floor((y0 - oy) / th)) - 1
    for j in range(j0, j0 + int((y1 - y0) / th) + 3):
        for i in range(i0, i0 + int((x1 - x0) / tw) + 3):
            if (i + j) % 2:
                rect(c, ox + i * tw, oy + j * th, tw, th, b)
    # grout lines, faint
    set_colour(c, shade(b, 0.92), 0.5)
    c.set_line_width(1)
    for i in range(i0, i0 + int((x1 - x0) / tw) + 3):
        c.move_to(ox + i * tw + 0.5, y0)
        c.line_to(ox + i * tw + 0.5, y1)
    for j in range(j0, j0 + int((y1 - y0) / th) + 3):
        c.move_to(x0, oy + j * th + 0.5)
        c.line_to(x1, oy + j * th + 0.5)
    c.stroke()
    c.restore()


def soft_shadow_rect(c, x, y, w, h, blur, a):
    """A soft dark ellipse-ish shadow (fake blur with stacked translucent fills)."""
    n = 6
    for i in range(n):
        k = 1 - i / float(n)
        rounded_rect(c, x - blur * k, y - blur * k * 0.6, w + 2 * blur * k, h + 1.2 * blur * k,
                     blur * k + 4)
        fill(c, OUTLINE, a / n)


def bed_v(c, x, y, w, h):
    frame = '#c9ccce'
    top_y, foot_y = y + 10, y + h - 26     # mattress from top_y to foot_y; front face below
    soft_shadow_rect(c, x + 8, y + 24, w - 4, h - 22, 7, 0.22)
    # wheels and legs
    for lx in (x + 6, x + w - 6):
        line(c, [(lx, foot_y + 10), (lx, y + h - 5)], OUTLINE, 4)
        ellipse(c, lx, y + h - 4, 4, 3)
        fill_outline(c, '#3a3f44')
    # headboard: a tube frame at the back
    obox(c, x + 2, y - 14, w - 4, 26, frame, 5)
    obox(c, x + 8, y - 9, w - 16, 15, '#dfe6ea', 3)
    # the mattress and sheet from above, the frame's foot face below
    obox(c, x + 3, top_y, w - 6, foot_y - top_y, S.BED, 4)
    obox(c, x + 3, foot_y, w - 6, 10, shade(S.BED, 0.82), 2)
    # pillow
    obox(c, x + 10, top_y + 4, w - 20, 22, '#ffffff', 8)
    line(c, [(x + w / 2 - 8, top_y + 13), (x + w / 2 + 6, top_y + 16)], '#d8dcd8', 1.5)
    # the blanket with its turned-down sheet
    bt = top_y + 34
    obox(c, x + 3, bt, w - 6, foot_y - bt + 10, S.BLANKET, 4)
    rect(c, x + w * 0.68, bt + 2, w * 0.32 - 4, foot_y - bt + 7, shade(S.BLANKET, 0.88))
    rounded_rect(c, x + 3, bt, w - 6, foot_y - bt + 10, 4)
    outline_path(c)
    obox(c, x + 3, bt, w - 6, 8, '#fbfbf8', 3)
    for k in range(3):
        yy = bt + 20 + k * 16
        c.move_to(x + 12, yy)
        c.curve_to(x + 24, yy + 4, x + 40, yy - 3, x + w - 14, yy + 2)
        set_colour(c, shade(S.BLANKET, 0.8), 0.6)
        c.set_line_width(1.2)
        c.stroke()
    # foot rail with the patient's chart
    obox(c, x + 1, foot_y + 6, w - 2, 8, frame, 4)
    obox(c, x + w / 2 - 9, foot_y + 2, 18, 16, '#f7f5ee', 1)
    rect(c, x + w / 2 - 9, foot_y + 2, 18, 3, S.TRIM)
    for k in range(3):
        line(c, [(x + w / 2 - 6, foot_y + 8 + k * 3), (x + w / 2 + 5 - k * 2, foot_y + 8 + k * 3)], '#9aa3a8', 1)


def bed_h(c, x, y, w, h, head_left):
    frame = '#c9ccce'
    top_h = h - 30                 # depth of the mattress seen from above
    soft_shadow_rect(c, x + 10, y + 18, w - 6, h - 16, 7, 0.22)
    for lx in (x + 8, x + w - 8):
        line(c, [(lx, y + top_h + 14), (lx, y + h - 5)], OUTLINE, 4)
        ellipse(c, lx, y + h - 4, 4, 3)
        fill_outline(c, '#3a3f44')
    # the long side towards us: frame rail and the blanket's fall
    obox(c, x + 3, y + top_h, w - 6, 18, shade(S.BLANKET, 0.9), 3)
    obox(c, x + 2, y + top_h + 14, w - 4, 7, frame, 3)
    obox(c, x + 3, y, w - 6, top_h + 2, S.BED, 4)
    hx = x + 4 if head_left else x + w - 30
    obox(c, hx + 2, y + 5, 22, top_h - 10, '#ffffff', 8)    # pillow
    bx0 = x + 30 if head_left else x + 4
    bx1 = x + w - 4 if head_left else x + w - 30
    obox(c, bx0, y + 1, bx1 - bx0, top_h + 10, S.BLANKET, 4)
    rect(c, bx0 + 2, y + top_h * 0.62, bx1 - bx0 - 4, top_h * 0.38 + 8, shade(S.BLANKET, 0.88))
    rounded_rect(c, bx0, y + 1, bx1 - bx0, top_h + 10, 4)
    outline_path(c)
    sx = bx0 if head_left else bx1 - 8
    obox(c, sx, y + 1, 8, top_h + 10, '#fbfbf8', 3)
    # head and foot boards: tube frames standing up at the ends
    for (ex, tall) in ((x + (0 if head_left else w - 8), 30), (x + (w - 8 if head_left else 0), 14)):
        obox(c, ex, y - tall + 14, 8, top_h + tall, frame, 4)


def draw_bed(c, b):
    x, y, w, h, kind = b
    if kind == 'v':
        bed_v(c, x, y, w, h)
    else:
        bed_h(c, x, y, w, h, kind == 'hl')


def light_pools(img, pools):
    arr = np.asarray(img).astype(np.float32)
    H, W = arr.shape[:2]
    yy, xx = np.mgrid[0:H, 0:W].astype(np.float32)
    add = np.zeros((H, W), np.float32)
    for (cx, cy, rx, ry, k) in pools:
        d = ((xx - cx) / rx) ** 2 + ((yy - cy) / ry) ** 2
        add += k * np.exp(-d * 1.6)
    arr[..., :3] = np.clip(arr[..., :3] * (1 + add[..., None] * 0.08) + add[..., None] * 10, 0, 255)
    return Image.fromarray(arr.astype(np.uint8), arr.shape[2] == 4 and 'RGBA' or 'RGB')


def shade_band(img, mask_fn, strength):
    """Darken the picture by strength * mask (an ambient shadow along walls)."""
    arr = np.asarray(img).astype(np.float32)
    H, W = arr.shape[:2]
    yy, xx = np.mgrid[0:H, 0:W].astype(np.float32)
    m = mask_fn(xx, yy)
    arr[..., :3] *= (1 - strength * m)[..., None]
    return Image.fromarray(np.clip(arr, 0, 255).astype(np.uint8), 'RGBA')


@whole('hospital')
def draw_hospital():
    W, H = 1280, 800
    s, c = surface(W, H)
    r = rng(2024)

    # -- floors: the ward's checker, the corridor's tiles, office parquet, store concrete
    floor_tiles(c, LEFT_FLOOR, BACK_FLOOR, W, H, LEFT_FLOOR, BACK_FLOOR, 64, 48, S.FLOOR_A, S.FLOOR_B)
    floor_tiles(c, 0, DOOR_TOP, LEFT_FLOOR, DOOR_BOT, 0, DOOR_TOP, 40, 30, '#b9bfc2', '#a9b0b4')
    # the office: warm parquet and a rug
    c.rectangle(OFFICE_X, OFFICE_FLOOR, RIGHT_CAP - OFFICE_X, OFFICE_BOT - OFFICE_FLOOR)
    set_colour(c, PARQUET)
    c.fill()
    c.save()
    c.rectangle(OFFICE_X, OFFICE_FLOOR, RIGHT_CAP - OFFICE_X, OFFICE_BOT - OFFICE_FLOOR)
    c.clip()
    for j in range(0, 160, 12):
        off = (j // 12) % 2 * 18
        for i in range(-40, 160, 36):
            c.rectangle(OFFICE_X + i + off, OFFICE_FLOOR + j, 36, 12)
            set_colour(c, shade(PARQUET, 0.86))
            c.set_line_width(1)
            c.stroke()
    c.restore()
    line(c, [(OFFICE_X, OFFICE_BOT), (RIGHT_CAP, OFFICE_BOT)], shade(PARQUET, 0.7), 2)
    obox(c, 1160, 322, 100, 66, '#7a3b3b', 6)
    rounded_rect(c, 1166, 328, 88, 54, 4)
    set_colour(c, BRASS, 0.8)
    c.set_line_width(1.5)
    c.stroke()
    # the store: concrete
    rect(c, STORE_X, STORE_FLOOR, SHELF_X - STORE_X, CRATES_TOP - STORE_FLOOR, '#a7a9a4')

    img = to_pil(s)
    img = overlay_noise(img, 0.05, 90, 5)
    # fluorescent pools of light and the shadow at the foot of the walls
    img = light_pools(img, [(330, 330, 260, 170, 1.0), (700, 420, 300, 190, 1.0),
                            (1000, 300, 240, 170, 0.8), (640, 720, 330, 130, 0.7)])
    img = shade_band(img, lambda xx, yy: np.clip(1 - (yy - BACK_FLOOR) / 26.0, 0, 1) *
                     (yy >= BACK_FLOOR) * (xx > LEFT_FLOOR), 0.16)
    img = shade_band(img, lambda xx, yy: np.clip(1 - (xx - LEFT_FLOOR) / 22.0, 0, 1) *
                     (xx >= LEFT_FLOOR) * (yy > BACK_FLOOR), 0.14)
    s = cairo.ImageSurface.create_for_data(bytearray(np.asarray(_to_cairo_bytes(img))),
                                           cairo.FORMAT_ARGB32, W, H)
    c = cairo.Context(s)
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    c.set_line_cap(cairo.LINE_CAP_ROUND)

    # -- the back wall: cap, face with windows, clock and signs
    back = [(CAP, CAP), (W, CAP), (W, BACK_FLOOR), (LEFT_FLOOR, BACK_FLOOR)]
    c.save()
    poly(c, back)
    c.clip()
    back_wall_face(c, 0, W, CAP, BACK_FLOOR, 108)
    for i, wx in enumerate((292, 470, 788, 966)):
        ward_window(c, wx, 26, 118, 66, r, (0.35, 0.55, 0.25, 0.45)[i])
    for wx in (292, 470, 788, 966):
        radiator(c, wx + 14, 118, 90, 30)
    wall_clock(c, 646, 58, 27)
    # the ward's sign between the clock and the windows (the inventory strip
    # covers the wall at the top left, so nothing is painted there)
    obox(c, 694, 32, 80, 50, '#fbfaf5', 4)
    red_cross(c, 714, 57, 24)
    fit_text(c, 'WARD', 752, 40, 36, 11, S.TRIM, 2.4)
    fit_text(c, '7', 752, 58, 36, 14, S.TRIM, 3)
    # a notice board with a few pinned sheets
    obox(c, 1100, 30, 40, 50, '#c79c6a', 3)
    for (px, py, col) in ((1104, 34, '#fbfaf5'), (1120, 38, '#fde9a0'), (1106, 56, '#cfe6f5'),
                          (1122, 58, '#fbfaf5')):
        obox(c, px, py, 14, 17, col, 1)
        ellipse(c, px + 7, py + 2, 1.6, 1.6)
        fill(c, S.RED)
    c.restore()
    poly(c, back)
    outline_path(c)

    # -- the left wall, folded out: its floor line at x 140, its cap at the screen edge
    def left_face(y0, y1):
        pts = [(CAP, max(y0, CAP)), (LEFT_FLOOR, max(y0, CAP)), (LEFT_FLOOR, y1), (CAP, y1)]
        if y0 <= BACK_FLOOR:
            pts = [(CAP, CAP), (LEFT_FLOOR, BACK_FLOOR), (LEFT_FLOOR, y1), (CAP, y1)]
        c.save()
        poly(c, pts)
        c.clip()
        g = cairo.LinearGradient(CAP, 0, LEFT_FLOOR, 0)
        g.add_color_stop_rgba(0, *S.rgbf(tint(S.WALL, 0.22)))
        g.add_color_stop_rgba(1, *S.rgbf(S.WALL))
        c.rectangle(CAP, CAP, LEFT_FLOOR - CAP, y1 - CAP)
        c.set_source(g)
        c.fill()
        rail = LEFT_FLOOR - 48
        rect(c, rail, CAP, LEFT_FLOOR - rail, y1, shade(S.WALL, 0.93))
        rect(c, rail - 3, CAP, 6, y1, S.TRIM)
        line(c, [(rail - 3, CAP), (rail - 3, y1)], OUTLINE, 1.5)
        rect(c, LEFT_FLOOR - 9, CAP, 9, y1, shade(S.TRIM, 0.85))
        line(c, [(LEFT_FLOOR - 9, CAP), (LEFT_FLOOR - 9, y1)], OUTLINE, 1.5)
        c.restore()
        poly(c, pts)
        outline_path(c)
    left_face(0, DOOR_TOP)
    left_face(DOOR_BOT, H + 4)
    # a hand-washing sign and a hand gel dispenser on the upper stretch
    obox(c, 40, 200, 34, 44, '#fbfaf5', 3)
    red_cross(c, 57, 214, 14)
    for k in range(3):
        line(c, [(46, 228 + k * 5), (68 - k * 4, 228 + k * 5)], '#9aa3a8', 1.3)
    obox(c, 108, 196, 16, 26, '#f6f6f2', 3)
    obox(c, 111, 214, 10, 5, S.TRIM, 2)
    # a fire point on the lower stretch: red, as warnings are
    obox(c, 36, 600, 46, 30, S.RED, 3)
    fit_text(c, 'FIRE', 59, 606, 38, 9, '#fbfaf5', 2)
    fit_text(c, 'POINT', 59, 618, 38, 7, '#fbfaf5', 1.6)
    obox(c, 48, 642, 20, 12, '#c9ccce', 3)       # the extinguisher's bracket
    obox(c, 50, 650, 16, 42, S.RED, 6)
    rect(c, 59, 652, 6, 38, shade(S.RED))
    rounded_rect(c, 50, 650, 16, 42, 6)
    outline_path(c)
    obox(c, 52, 664, 12, 10, '#fbfaf5', 2)
    line(c, [(66, 656), (74, 662), (74, 690)], OUTLINE, 3)

    # -- the doorway: its frame; beyond it the corridor's floor runs off the screen
    g = cairo.LinearGradient(0, 0, LEFT_FLOOR, 0)
    g.add_color_stop_rgba(0, 0.11, 0.11, 0.14, 0.55)
    g.add_color_stop_rgba(0.6, 0.11, 0.11, 0.14, 0.0)
    c.rectangle(0, DOOR_TOP, LEFT_FLOOR, DOOR_BOT - DOOR_TOP)
    c.set_source(g)
    c.fill()
    obox(c, CAP - 1, DOOR_TOP, LEFT_FLOOR - CAP + 2, 26, S.TRIM)   # lintel (frame)
    rect(c, CAP, DOOR_TOP + 18, LEFT_FLOOR - CAP, 7, shade(S.TRIM, 0.8))
    c.rectangle(CAP - 1, DOOR_TOP, LEFT_FLOOR - CAP + 2, 26)
    outline_path(c)
    obox(c, CAP - 1, DOOR_BOT - 4, LEFT_FLOOR - CAP + 2, 10, S.TRIM)   # sill of the frame
    obox(c, LEFT_FLOOR - 6, DOOR_TOP + 24, 9, DOOR_BOT - DOOR_TOP - 26, METAL, 2)   # threshold
    # an exit sign glowing over the corridor
    obox(c, 18, DOOR_TOP + 3, 46, 15, '#f6f6f2', 2)
    fit_text(c, 'EXIT', 41, DOOR_TOP + 6.5, 36, 8, S.RED, 1.8)

    # -- wall caps: the dark tops of the walls at the screen's edges
    rect(c, 0, 0, W, CAP, WALL_CAP)
    rect(c, 0, 0, CAP, DOOR_TOP, WALL_CAP)
    rect(c, 0, DOOR_BOT, CAP, H - DOOR_BOT, WALL_CAP)
    line(c, [(0, CAP), (W, CAP)], OUTLINE, 2)
    line(c, [(CAP, CAP), (CAP, DOOR_TOP)], OUTLINE, 2)
    line(c, [(CAP, DOOR_BOT), (CAP, H)], OUTLINE, 2)
    for k in range(0, W, 48):       # a faint line of joints along the caps
        line(c, [(k + 20, 3), (k + 20, CAP - 3)], shade(WALL_CAP, 0.8), 1)
    # right wall cap
    rect(c, RIGHT_CAP, CAP, W - RIGHT_CAP, H, WALL_CAP)
    line(c, [(RIGHT_CAP, CAP), (RIGHT_CAP, H)], OUTLINE, 2)

    # -- the doctor's office: a wall block jutting from the back wall, its
    #    room in front (the door partition is a fixture)
    obox(c, OFFICE_X, OFFICE_FACE_TOP - 8, RIGHT_CAP - OFFICE_X + 1, 10, WALL_CAP)
    c.save()
    c.rectangle(OFFICE_X, OFFICE_FACE_TOP, RIGHT_CAP - OFFICE_X, OFFICE_FLOOR - OFFICE_FACE_TOP)
    c.clip()
    back_wall_face(c, OFFICE_X, RIGHT_CAP, OFFICE_FACE_TOP, OFFICE_FLOOR, 188)
    rect(c, OFFICE_X + 96, OFFICE_FACE_TOP, RIGHT_CAP - OFFICE_X - 96, 92, shade(S.WALL, 0.95))
    c.restore()
    c.rectangle(OFFICE_X, OFFICE_FACE_TOP, RIGHT_CAP - OFFICE_X, OFFICE_FLOOR - OFFICE_FACE_TOP)
    outline_path(c)
    # a framed certificate; the grate's place (x 1168..1192, y 198..244) stays bare
    obox(c, 1208, 112, 44, 34, '#c79c6a', 2)
    obox(c, 1213, 117, 34, 24, '#fbfaf5', 1)
    for k in range(3):
        line(c, [(1218, 123 + k * 5), (1242 - k * 3, 123 + k * 5)], '#9aa3a8', 1)
    ellipse(c, 1240, 137, 3, 3)
    fill(c, S.RED)
    # inside the office: filing cabinet, desk with lamp and papers
    block(c, 1150, 254, 30, 10, 44, '#b6bcc0', METAL)
    for k in range(3):
        obox(c, 1156, 268 + k * 13, 18, 9, tint(METAL, 0.2), 1)
    block(c, 1188, 258, 78, 34, 18, WOOD, shade(WOOD, 0.8))
    obox(c, 1196, 262, 26, 18, '#f7f5ee', 1)
    obox(c, 1228, 266, 14, 10, '#2f3b45', 2)
    ellipse(c, 1254, 276, 7, 3)
    fill_outline(c, S.TRIM)
    line(c, [(1254, 274), (1250, 262)], OUTLINE, 2.5)
    obox(c, 1242, 258, 14, 6, S.TRIM, 2)

    # -- the store cupboard: its roof strip, shelving along the right, crates in front
    obox(c, STORE_X - 2, STORE_TOP, RIGHT_CAP - STORE_X + 3, STORE_FLOOR - STORE_TOP, WALL_CAP)
    obox(c, SHELF_X, STORE_FLOOR - 2, RIGHT_CAP - SHELF_X, 10, '#b6bcc0')
    obox(c, SHELF_X, STORE_FLOOR + 7, RIGHT_CAP - SHELF_X, CRATES_TOP - STORE_FLOOR - 7, METAL)
    for k, yy in enumerate((600, 632, 664)):
        obox(c, SHELF_X + 2, yy, RIGHT_CAP - SHELF_X - 4, 4, '#c9ccce', 1)
        for j in range(3):
            col = (S.BLANKET, '#f6f6f2', '#c79c6a')[(j + k) % 3]
            obox(c, SHELF_X + 5 + j * 14, yy - 20, 12, 20, col, 2)
    block(c, STORE_X, CRATES_TOP, RIGHT_CAP - STORE_X, 26, H - CRATES_TOP - 24, '#c49a62', '#9a7446')
    for k in range(3):
        line(c, [(STORE_X + 4, CRATES_TOP + 40 + k * 26), (RIGHT_CAP - 4, CRATES_TOP + 40 + k * 26)],
             shade('#9a7446', 0.75), 2)
    for k in range(2):
        x = STORE_X + 12 + k * 60
        obox(c, x, CRATES_TOP + 4, 44, 16, '#d8b27a', 2)    # lids of the crates
        line(c, [(x + 4, CRATES_TOP + 12), (x + 40, CRATES_TOP + 12)], shade('#d8b27a', 0.75), 1.5)
    # a mop bucket in the corner of the store
    obox(c, 1152, 640, 26, 20, '#e0b640', 4)
    line(c, [(1170, 646), (1186, 592)], OUTLINE, 4)
    line(c, [(1170, 646), (1186, 592)], '#c49a62', 2)

    # -- beds
    for b in sorted(BEDS, key=lambda b: b[1]):
        draw_bed(c, b)

    # a couple of scuffs where trolleys turn
    for (x, y) in ((560, 520), (830, 560), (260, 700), (1000, 640)):
        c.move_to(x, y)
        c.curve_to(x + 20, y - 6, x + 40, y - 2, x + 60, y + 4)
        set_colour(c, OUTLINE, 0.08)
        c.set_line_width(3)
        c.stroke()
    s.flush()
    return to_pil(s)


def _to_cairo_bytes(img):
    """PIL RGBA -> premultiplied BGRA bytes for a cairo image surface."""
    a = np.asarray(img.convert('RGBA')).astype(np.float32)
    al = a[..., 3:4] / 255.0
    out = np.empty(a.shape, np.uint8)
    out[..., 0] = np.round(a[..., 2] * al[..., 0])
    out[..., 1] = np.round(a[..., 1] * al[..., 0])
    out[..., 2] = np.round(a[..., 0] * al[..., 0])
    out[..., 3] = a[..., 3]
    return out


# -------------------------------------------------------------- the future ---

RUIN_X0, RUIN_X1, RUIN_Y1 = 276, 938, 346        # the building front (solid)
MON_X0, MON_X1, MON_Y0, MON_Y1 = 444, 784, 344, 530   # the monument (solid)
HORIZON = 54


def stone_face(c, pts, colour, r, cracks=3, lit=True):
    opoly(c, pts, colour)
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    c.save()
    poly(c, pts)
    c.clip()
    for i in range(cracks):
        x = r.uniform(min(xs), max(xs))
        y = r.uniform(min(ys), max(ys))
        c.move_to(x, y)
        for k in range(3):
            x += r.uniform(-10, 10)
            y += r.uniform(4, 12)
            c.line_to(x, y)
        set_colour(c, shade(colour, 0.6), 0.8)
        c.set_line_width(1.2)
        c.stroke()
    c.restore()


def sage_bush(c, x, y, k, r):
    """A round sage shrub: a few lobes, lit at the top left, outlined once."""
    lobes = [(x + r.uniform(-7, 7) * k, y + r.uniform(-4, 3) * k, r.uniform(6, 9) * k) for _ in range(4)]
    for (lx, ly, lr) in lobes:
        ellipse(c, lx, ly, lr + 1, lr * 0.85 + 1)
        fill(c, OUTLINE)
    for (lx, ly, lr) in lobes:
        ellipse(c, lx, ly, lr - 1, lr * 0.85 - 1)
        fill(c, shade(S.SAGE, 0.8))
    for (lx, ly, lr) in lobes:
        ellipse(c, lx - lr * 0.25, ly - lr * 0.25, lr * 0.6, lr * 0.5)
        fill(c, S.SAGE)
    ellipse(c, lobes[0][0] - 3 * k, lobes[0][1] - 3 * k, 2.2 * k, 1.6 * k)
    fill(c, tint(S.SAGE, 0.4))


def column(c, x, y0, y1, w, r, broken_at=None):
    top = y0 if broken_at is None else broken_at
    obox(c, x, top, w, y1 - top, S.SLATE_LIGHT)
    rect(c, x + w * 0.62, top + 1, w * 0.38 - 1, y1 - top - 2, S.SLATE)      # shaded side
    for k in range(3):
        fx = x + w * (0.22 + k * 0.2)
        line(c, [(fx, top + 4), (fx, y1 - 4)], shade(S.SLATE_LIGHT, 0.82), 1.2)
    c.rectangle(x, top, w, y1 - top)
    outline_path(c)
    if broken_at is not None:
        # a jagged break at the top
        pts = [(x - 1, top + 2)]
        for k in range(5):
            pts.append((x + w * (k + 0.5) / 5, top - r.uniform(2, 12)))
        pts.append((x + w + 1, top + 4))
        opoly(c, pts, tint(S.SLATE_LIGHT, 0.15))
    else:
        obox(c, x - 5, y0 - 8, w + 10, 10, tint(S.SLATE_LIGHT, 0.15), 1)   # capital
    obox(c, x - 4, y1 - 8, w + 8, 8, S.SLATE, 1)                          # base


def arched_window(c, x, y, w, h, r, boarded=False):
    obox(c, x - 4, y - 4, w + 8, h + 6, tint(S.SLATE_LIGHT, 0.1))
    c.new_path()
    c.move_to(x, y + h)
    c.line_to(x, y + w / 2)
    c.arc(x + w / 2, y + w / 2, w / 2, math.pi, 2 * math.pi)
    c.line_to(x + w, y + h)
    c.close_path()
    fill_outline(c, '#262a33')
    # gold light of the sky through the far, broken wall
    if r.random() < 0.6:
        c.save()
        c.move_to(x, y + h)
        c.line_to(x, y + w / 2)
        c.arc(x + w / 2, y + w / 2, w / 2, math.pi, 2 * math.pi)
        c.line_to(x + w, y + h)
        c.close_path()
        c.clip()
        pts = [(x + r.uniform(0, w * 0.4), y - 2), (x + w + 2, y - 2), (x + w + 2, y + h * r.uniform(0.3, 0.7)),
               (x + w * r.uniform(0.4, 0.7), y + h * r.uniform(0.2, 0.5))]
        poly(c, pts)
        fill(c, mix(S.GOLD_SKY, '#ffffff', 0.2), 0.9)
        c.restore()
    if boarded:
        for k in range(3):
            yy = y + h * (0.35 + k * 0.2)
            plank(c, x - 3, yy + r.uniform(-3, 3), x + w + 3, yy + r.uniform(-3, 3), 7, '#9a7446')
    obox(c, x - 6, y + h, w + 12, 6, S.SLATE_LIGHT, 1)                   # sill


def rubble(c, cx, cy, n, spread, r, big=7):
    for i in range(n):
        x = cx + r.gauss(0, spread)
        y = cy + r.gauss(0, spread * 0.35)
        sz = r.uniform(2.5, big)
        pts = []
        k = r.randint(4, 6)
        for j in range(k):
            a = 2 * math.pi * j / k + r.uniform(-0.3, 0.3)
            pts.append((x + math.cos(a) * sz * r.uniform(0.7, 1.2), y + math.sin(a) * sz * 0.7 * r.uniform(0.7, 1.2)))
        col = (S.SLATE_LIGHT, S.SLATE, '#8c8f93', tint(S.SLATE_LIGHT, 0.2))[r.randrange(4)]
        opoly(c, pts, col)


def grass_tuft(c, x, y, r, size=1.0, colour=S.SAGE):
    blades = []
    for k in range(r.randint(4, 7)):
        a = -math.pi / 2 + r.uniform(-0.8, 0.8)
        ln = r.uniform(6, 13) * size
        blades.append((x + r.uniform(-3, 3) * size, y, x + math.cos(a) * ln + r.uniform(-2, 2), y + math.sin(a) * ln))
    for (x0, y0, x1, y1) in blades:
        c.move_to(x0, y0)
        c.curve_to(x0, y0 - 3, x1, y1 + 3, x1, y1)
        set_colour(c, OUTLINE)
        c.set_line_width(3.6 * min(1.0, size))
        c.stroke()
    for (x0, y0, x1, y1) in blades:
        c.move_to(x0, y0)
        c.curve_to(x0, y0 - 3, x1, y1 + 3, x1, y1)
        set_colour(c, colour)
        c.set_line_width(1.6 * min(1.0, size))
        c.stroke()


def flagstones(c, x0, y0, x1, y1, r, missing=0.08, tw=46, th=26):
    """A paved area of worn slabs with cracks and gaps."""
    for j in range(int((y1 - y0) / th) + 1):
        off = (j % 2) * tw / 2
        for i in range(-1, int((x1 - x0) / tw) + 2):
            x = x0 + i * tw + off
            y = y0 + j * th
            if x + tw < x0 or x > x1:
                continue
            if r.random() < missing:
                continue
            col = mix(S.SAND, '#d9c79a', r.random())
            col = mix(col, S.OCHRE, r.uniform(0, 0.35))
            jx, jy = r.uniform(-1.5, 1.5), r.uniform(-1, 1)
            pts = [(x + 2 + jx, y + 2 + jy), (x + tw - 2, y + 2), (x + tw - 2 + jx, y + th - 2), (x + 2, y + th - 2 + jy)]
            poly(c, pts)
            set_colour(c, col)
            c.fill_preserve()
            set_colour(c, shade(S.OCHRE, 0.62), 0.9)
            c.set_line_width(1.6)
            c.stroke()
            # lower edge of each slab in shadow
            line(c, [(x + 3, y + th - 3), (x + tw - 3, y + th - 3)], shade(col, 0.85), 2)
            if r.random() < 0.25:
                cx = x + r.uniform(8, tw - 8)
                line(c, [(cx, y + 3), (cx + r.uniform(-6, 6), y + th / 2), (cx + r.uniform(-8, 8), y + th - 3)],
                     shade(col, 0.7), 1)


@whole('future')
def draw_future():
    W, H = 1280, 800
    r = rng(1999)
    # -- ground: ochre near, sand far, mottled
    yy = np.arange(H, dtype=np.float32)[:, None]
    t = np.clip((yy - HORIZON) / (H - HORIZON), 0, 1) ** 0.8
    near = np.array(S.hex_rgb(S.OCHRE), np.float32)
    far = np.array(S.hex_rgb(S.SAND), np.float32)
    ground = far + (near - far) * t[..., None]
    ground = np.repeat(ground, W, axis=1)
    n = fbm(W, H, 140, 41, 4)[..., None] - 0.5
    n2 = fbm(W, H, 20, 43, 2)[..., None] - 0.5
    ground = ground * (1 + 0.12 * n + 0.05 * n2)
    sky_t = np.clip(yy / HORIZON, 0, 1)[..., None]
    sky = np.array(S.hex_rgb(S.GOLD_SKY), np.float32) * (1 - sky_t * 0.0) + \
        (np.array(S.hex_rgb('#f8e2b0'), np.float32) - np.array(S.hex_rgb(S.GOLD_SKY), np.float32)) * sky_t
    skyarr = np.repeat(sky, W, axis=1)
    arr = np.where((yy < HORIZON)[..., None], skyarr, ground)
    arr = np.clip(arr, 0, 255)
    base = np.concatenate([arr, np.full((H, W, 1), 255, np.float32)], axis=2).astype(np.uint8)
    img = Image.fromarray(base, 'RGBA')
    s = cairo.ImageSurface.create_for_data(bytearray(_to_cairo_bytes(img)), cairo.FORMAT_ARGB32, W, H)
    c = cairo.Context(s)
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    c.set_line_cap(cairo.LINE_CAP_ROUND)

    # -- the far skyline of ruins on the horizon, hazy
    haze = mix(S.SLATE, S.GOLD_SKY, 0.55)
    for (x0, x1) in ((0, 300), (920, 1280)):
        xx = x0
        pts = [(x0, HORIZON + 4)]
        while xx < x1:
            bw = r.uniform(14, 40)
            bh = r.uniform(8, 34) if r.random() < 0.7 else r.uniform(30, 46)
            top = HORIZON - bh
            pts += [(xx, top + r.uniform(0, 6)), (xx + bw * 0.5, top + r.uniform(-2, 6)), (min(x1, xx + bw), top + r.uniform(0, 8))]
            xx += bw
        pts.append((x1, HORIZON + 4))
        poly(c, pts)
        fill(c, haze)
    # a gantry crane, stopped
    line(c, [(1150, HORIZON + 2), (1150, 6), (1236, 6)], haze, 4)
    line(c, [(1150, 14), (1232, 8)], haze, 1.5)
    line(c, [(1210, 6), (1210, 30)], haze, 1)
    line(c, [(0, HORIZON + 1), (W, HORIZON + 1)], mix(haze, S.SAND, 0.5), 2)
    # dust blown over the horizon
    for i in range(5):
        ellipse(c, r.uniform(0, W), HORIZON + r.uniform(2, 14), r.uniform(60, 160), r.uniform(5, 9))
        fill(c, S.SAND, 0.35)

    # side paths of beaten earth towards the edges
    for pts in (((250, 470), (160, 470), (80, 430), (0, 440)), ((960, 470), (1060, 480), (1180, 440), (1280, 452)),
                ((900, 380), (1000, 330), (1100, 220), (1200, 150)), ((300, 380), (200, 330), (140, 300), (60, 180))):
        c.move_to(*pts[0])
        c.curve_to(*pts[1], *pts[2], *pts[3])
        set_colour(c, mix(S.SAND, '#ffffff', 0.15), 0.55)
        c.set_line_width(38)
        c.stroke()
        c.move_to(*pts[0])
        c.curve_to(*pts[1], *pts[2], *pts[3])
        set_colour(c, mix(S.SAND, '#ffffff', 0.3), 0.45)
        c.set_line_width(20)
        c.stroke()

    # a shallow shell crater, long cold, and the ruts of heavy wheels
    for (cx, cy, rx, ry) in ((1100, 640, 70, 26), (150, 150, 50, 18)):
        ellipse(c, cx, cy, rx + 8, ry + 4)
        fill(c, shade(S.OCHRE, 0.82), 0.6)
        ellipse(c, cx + 3, cy + 2, rx, ry)
        fill(c, shade(S.OCHRE, 0.68), 0.7)
        ellipse(c, cx - rx * 0.2, cy - ry * 0.2, rx * 0.6, ry * 0.5)
        fill(c, shade(S.OCHRE, 0.6), 0.5)
        rubble(c, cx, cy - ry - 4, 8, rx * 0.6, r, 5)
    for k in (0, 1):
        c.move_to(1280, 560 + k * 22)
        c.curve_to(1150, 540 + k * 22, 1060, 480 + k * 22, 980, 500 + k * 22)
        set_colour(c, shade(S.OCHRE, 0.75), 0.35)
        c.set_line_width(7)
        c.stroke()
    # -- the square: flagstones around the monument, a path from the south
    c.save()
    c.move_to(250, 420)
    c.curve_to(250, 340, 360, 352, 420, 352)
    c.line_to(820, 352)
    c.curve_to(920, 352, 960, 380, 960, 470)
    c.curve_to(960, 560, 900, 600, 800, 600)
    c.line_to(720, 600)
    c.line_to(700, 800)
    c.line_to(580, 800)
    c.line_to(560, 600)
    c.line_to(420, 600)
    c.curve_to(300, 600, 250, 520, 250, 420)
    c.close_path()
    c.clip()
    flagstones(c, 240, 352, 980, 800, r)
    c.restore()
    # -- flat details on the open ground: cracks, pebbles, grass
    for i in range(150):
        x, y = r.uniform(0, W), r.uniform(HORIZON + 12, H - 10)
        if RUIN_X0 - 10 < x < RUIN_X1 + 10 and y < RUIN_Y1 + 8:
            continue
        if MON_X0 - 10 < x < MON_X1 + 10 and MON_Y0 < y < MON_Y1 + 8:
            continue
        kind = r.random()
        if kind < 0.4:
            grass_tuft(c, x, y, r, r.uniform(0.7, 1.2))
        elif kind < 0.7:
            rubble(c, x, y, r.randint(2, 5), 8, r, 4)
        else:
            c.move_to(x, y)
            for k in range(4):
                x += r.uniform(6, 16)
                y += r.uniform(-5, 5)
                c.line_to(x, y)
            set_colour(c, shade(S.OCHRE, 0.7), 0.6)
            c.set_line_width(1.3)
            c.stroke()

    # -- shadows the two solid blocks throw to the lower right
    for pts, a in (([(RUIN_X0 + 30, RUIN_Y1), (RUIN_X1, RUIN_Y1), (RUIN_X1 + 40, RUIN_Y1 + 22), (RUIN_X0 + 60, RUIN_Y1 + 22)], 0.18),
                   ([(MON_X1, MON_Y0 + 30), (MON_X1 + 34, MON_Y0 + 60), (MON_X1 + 34, MON_Y1 + 10), (MON_X1, MON_Y1)], 0.18),
                   ([(MON_X0 + 20, MON_Y1), (MON_X1, MON_Y1), (MON_X1 + 30, MON_Y1 + 14), (MON_X0 + 40, MON_Y1 + 14)], 0.16)):
        poly(c, pts)
        fill(c, OUTLINE, a)

    # -- the ruined building front
    fx0, fx1 = RUIN_X0, RUIN_X1
    # broken top edge against the sky
    top = [(fx0, RUIN_Y1)]
    xs = np.linspace(fx0, fx1, 30)
    for i, x in enumerate(xs):
        if i == 0:
            y = 60
        elif fx1 - 170 < x < fx1 - 40:
            y = 110 + 40 * math.sin((x - fx1 + 170) / 130 * math.pi) + r.uniform(-10, 10)   # the collapse
        else:
            y = r.uniform(14, 40) if (i % 4) else r.uniform(0, 14)
        top.append((x, max(0, y)))
    top.append((fx1, 150))
    top.append((fx1, RUIN_Y1))
    stone_face(c, top, S.SLATE, r, 10)
    # the lit storeys and cornices
    c.save()
    poly(c, top)
    c.clip()
    rect(c, fx0, 40, fx1 - fx0, 230, mix(S.SLATE, S.SLATE_LIGHT, 0.45))
    for yb in (96, 196):
        obox(c, fx0 - 2, yb, fx1 - fx0 + 4, 12, S.SLATE_LIGHT)
        rect(c, fx0, yb + 12, fx1 - fx0, 5, shade(S.SLATE, 0.75))
    # ashlar joints
    for j, yb in enumerate(range(40, 300, 18)):
        line(c, [(fx0, yb), (fx1, yb)], shade(S.SLATE, 0.82), 1)
        for i, x in enumerate(range(fx0 + (j % 2) * 24, fx1, 48)):
            line(c, [(x, yb), (x, yb + 18)], shade(S.SLATE, 0.82), 1)
    # windows: upper row, middle row
    for i, x in enumerate(range(fx0 + 34, fx1 - 40, 74)):
        if fx1 - 170 < x < fx1 - 20:
            continue
        arched_window(c, x, 48, 30, 40, r, boarded=False)
        arched_window(c, x, 130, 34, 56, r, boarded=(i % 3 == 1))
    # columns of the ground-floor portico
    for i, x in enumerate(range(fx0 + 20, fx1 - 20, 66)):
        broken = 228 + r.uniform(0, 20) if i in (3, 8) else None
        column(c, x, 216, RUIN_Y1 - 14, 22, r, broken)
    # the great doorway, dark, behind the monument
    c.move_to(576, RUIN_Y1 - 14)
    c.line_to(576, 256)
    c.arc(640, 256, 64, math.pi, 2 * math.pi)
    c.line_to(704, RUIN_Y1 - 14)
    c.close_path()
    fill_outline(c, '#22252d')
    # plinth and steps along the front
    block(c, fx0, RUIN_Y1 - 16, fx1 - fx0, 6, 10, S.SLATE_LIGHT, S.SLATE)
    # scorch marks and a long crack
    for i in range(6):
        ellipse(c, r.uniform(fx0 + 20, fx1 - 60), r.uniform(60, 300), r.uniform(18, 46), r.uniform(10, 24))
        fill(c, '#1d1d24', 0.12)
    # vines hanging from the broken top
    for i in range(9):
        x = r.uniform(fx0 + 10, fx1 - 30)
        ln = r.uniform(40, 140)
        c.move_to(x, 20)
        c.curve_to(x + r.uniform(-20, 20), 20 + ln * 0.4, x + r.uniform(-20, 20), 20 + ln * 0.7, x + r.uniform(-8, 8), 20 + ln)
        set_colour(c, OUTLINE)
        c.set_line_width(3)
        c.stroke_preserve()
        set_colour(c, shade(S.SAGE, 0.85))
        c.set_line_width(1.5)
        c.stroke()
        for k in range(int(ln / 12)):
            lx = x + r.uniform(-10, 10)
            ly = 24 + k * 12 + r.uniform(-3, 3)
            ellipse(c, lx, ly, 3.5, 2.4)
            fill_outline(c, S.SAGE)
    c.restore()
    poly(c, top)
    outline_path(c)
    # the collapsed corner: a heap of blocks at its foot, inside the block's footprint
    rubble(c, fx1 - 90, RUIN_Y1 - 30, 40, 34, r, 12)
    rubble(c, fx1 - 60, RUIN_Y1 - 60, 20, 24, r, 14)
    rubble(c, fx0 + 40, RUIN_Y1 - 6, 10, 14, r, 6)

    # -- the monument: a stepped plinth, a garden of sage on its lower tier, an obelisk
    stone = '#8c929c'
    # lower tier: top face 344..492, front face 492..530
    obox(c, MON_X0, 490, MON_X1 - MON_X0, 40, S.SLATE)
    for x in range(MON_X0 + 30, MON_X1, 60):
        line(c, [(x, 492), (x, 528)], shade(S.SLATE, 0.8), 1.2)
    obox(c, MON_X0, MON_Y0, MON_X1 - MON_X0, 148, S.SLATE_LIGHT)
    rect(c, MON_X0 + 8, MON_Y0 + 8, MON_X1 - MON_X0 - 16, 132, '#7a6a4c')     # soil of the garden
    c.rectangle(MON_X0 + 8, MON_Y0 + 8, MON_X1 - MON_X0 - 16, 132)
    outline_path(c)
    for i in range(40):
        x = r.uniform(MON_X0 + 14, MON_X1 - 14)
        y = r.uniform(MON_Y0 + 14, MON_Y0 + 134)
        if 520 < x < 708 and y < 470:
            continue
        sage_bush(c, x, y, r.uniform(0.8, 1.3), r)
    # a plaque on the front
    obox(c, 580, 498, 120, 24, '#b89b5e', 2)
    for k in range(2):
        line(c, [(592, 506 + k * 7), (688 - k * 10, 506 + k * 7)], shade('#b89b5e', 0.6), 1.5)
    # second tier
    block(c, 520, 380, 188, 70, 30, stone, S.SLATE)
    rect(c, 640, 451, 67, 28, shade(S.SLATE, 0.85))
    c.rectangle(520, 450, 188, 30)
    outline_path(c)
    # the obelisk, cracked across
    ob = [(600, 176), (680, 176), (688, 436), (592, 436)]
    stone_face(c, ob, S.SLATE_LIGHT, r, 2)
    poly(c, [(652, 176), (680, 176), (688, 436), (656, 436)])
    fill(c, S.SLATE)
    poly(c, ob)
    outline_path(c)
    opoly(c, [(600, 176), (640, 132), (680, 176)], tint(S.SLATE_LIGHT, 0.15))
    poly(c, [(640, 132), (680, 176), (652, 176)])
    fill(c, S.SLATE)
    poly(c, [(600, 176), (640, 132), (680, 176)])
    outline_path(c)
    line(c, [(598, 300), (620, 306), (640, 298), (662, 310), (684, 304)], OUTLINE, 2)
    for k in range(4):
        line(c, [(616, 330 + k * 14), (638, 330 + k * 14)], shade(S.SLATE_LIGHT, 0.7), 2)
    # a withered wreath at its foot
    ellipse(c, 640, 432, 28, 9)
    set_colour(c, OUTLINE)
    c.set_line_width(9)
    c.stroke()
    ellipse(c, 640, 432, 28, 9)
    set_colour(c, '#8a7a4e')
    c.set_line_width(5)
    c.stroke()
    poly(c, [(634, 438), (646, 438), (650, 452), (630, 452)])
    fill_outline(c, BLOOD_RIBBON)
    s.flush()
    img = to_pil(s)
    return img


BLOOD_RIBBON = '#8e1b1b'


@image('Images', 'futureborder', 640, 256)
def draw_futureborder():
    # Drawn twice side by side over the bottom of the scene, so it tiles: every
    # shape that crosses an edge is drawn again on the other side.
    W, H = 640, 256
    r = rng(640)
    s, c = surface(W, H)
    # a vignette of dust rising from the bottom, transparent above
    g = cairo.LinearGradient(0, 110, 0, H)
    g.add_color_stop_rgba(0, *S.rgbf(shade(S.OCHRE, 0.45), 0))
    g.add_color_stop_rgba(0.7, *S.rgbf(shade(S.OCHRE, 0.45), 0.22))
    g.add_color_stop_rgba(1, *S.rgbf(shade(S.OCHRE, 0.45), 0.4))
    c.rectangle(0, 110, W, H - 110)
    c.set_source(g)
    c.fill()
    # the solid bottom band: a bank of earth and broken stone, wavy on top
    pts = [(0, H)]
    for i in range(65):
        x = i * 10
        y = 212 + 6 * math.sin(x / W * 2 * math.pi * 3) + 4 * math.sin(x / W * 2 * math.pi * 7 + 1)
        pts.append((x, y))
    pts[-1] = (640, pts[1][1])
    pts.append((W, H))
    poly(c, pts)
    fill_outline(c, shade(S.OCHRE, 0.62))
    poly(c, [(p[0], p[1] + 14) for p in pts[1:-1]] + [(W, H), (0, H)])
    fill(c, shade(S.OCHRE, 0.5))
    items = []
    for i in range(26):
        items.append(('stone', r.uniform(0, W), r.uniform(216, 250), r.uniform(5, 13)))
    for i in range(40):
        items.append(('grass', r.uniform(0, W), r.uniform(212, 246), r.uniform(1.0, 2.2)))
    items.sort(key=lambda it: it[2])
    for kind, x, y, sz in items:
        for dx in (-W, 0, W):
            if kind == 'stone':
                rr = rng(int(x * 100))
                pts = []
                k = 6
                for j in range(k):
                    a = 2 * math.pi * j / k + rr.uniform(-0.3, 0.3)
                    pts.append((x + dx + math.cos(a) * sz * rr.uniform(0.8, 1.2),
                                y + math.sin(a) * sz * 0.65 * rr.uniform(0.8, 1.2)))
                col = (S.SLATE_LIGHT, S.SLATE, '#8c8f93')[int(x) % 3]
                opoly(c, pts, col)
                poly(c, [pts[0], pts[1], pts[2], (x + dx, y)])
                fill(c, shade(col, 0.85))
            else:
                rr = rng(int(x * 100))
                grass_tuft(c, x + dx, y, rr, sz, mix(S.SAGE, '#6f8f62', (x % 7) / 7.0))
    return to_pil(s)


# ------------------------------------------------------------------- main ---

def save(group, name, img, fmt):
    path = os.path.join(OUT, group, '%s.%s' % (name, fmt))
    if fmt == 'png':
        S.save_png(img, path)
    else:
        S.save_jpg(img, path, quality=88)
    return path


def catalogue():
    rows = []
    for ln in open(os.path.join(ROOT, 'tests', 'fixtures', 'catalogue.tsv')):
        if ln.startswith('#') or not ln.strip():
            continue
        g, n, f, w, h = ln.split()
        rows.append((g, n, f, int(w), int(h)))
    return rows


def main(argv):
    only = set(argv)
    fmt_of = {(g, n): f for (g, n, f, w, h) in catalogue()}
    done = []
    for name, (group, n, w, h, fn) in REGISTRY.items():
        if only and name not in only:
            continue
        img = fn()
        assert img.size == (w, h), (name, img.size, (w, h))
        done.append(save(group, n, img, fmt_of[(group, n)]))
    for name, fn in HALVES.items():
        if only and name not in only and name + '_l' not in only and name + '_r' not in only:
            continue
        img = fn().convert('RGB')
        assert img.size == (1280, 800), (name, img.size)
        done.append(save('Images', name + '_l', img.crop((0, 0, 640, 800)), 'jpg'))
        done.append(save('Images', name + '_r', img.crop((640, 0, 1280, 800)), 'jpg'))
    print('wrote %d images' % len(done))


if __name__ == '__main__':
    main(sys.argv[1:])
