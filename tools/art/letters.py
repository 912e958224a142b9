"""Stroke skeletons of the game's lettering, on a 64 x 64 grid.

One skeleton per character (upper case only: the game's bitmap font has one
case).  Capitals span x 10..54 and y 10..54 (cap height 44), centred in the
cell, so that glyphs drawn one cell apart keep a clear gap between them.
The same skeletons letter the title, the inventory labels and the signs
painted on the ward's fixtures, so all writing in the game shares one hand.

Commands:
  ('M', x, y)                   start a new stroke
  ('L', x, y)                   straight line
  ('C', x1, y1, x2, y2, x, y)   cubic curve
  ('E', cx, cy, rx, ry, a0, a1) elliptic arc, degrees, y down; a1 < a0 runs
                                anticlockwise on screen
  ('D', x, y, r)                a filled dot
"""

import math

SK = {
    'A': [('M', 9, 54), ('L', 32, 10), ('L', 55, 54), ('M', 17, 40), ('L', 47, 40)],
    'B': [('M', 12, 31), ('L', 12, 10), ('L', 33, 10), ('E', 33, 20.5, 11, 10.5, -90, 90),
          ('L', 12, 31), ('L', 12, 54), ('L', 35, 54), ('E', 35, 42.5, 13, 11.5, 90, -90),
          ('L', 12, 31)],
    'C': [('E', 33, 32, 21, 22, -42, -318)],
    'D': [('M', 12, 10), ('L', 12, 54), ('L', 27, 54), ('E', 27, 32, 25, 22, 90, -90), ('L', 12, 10)],
    'E': [('M', 52, 10), ('L', 13, 10), ('L', 13, 54), ('L', 52, 54), ('M', 13, 32), ('L', 45, 32)],
    'F': [('M', 52, 10), ('L', 13, 10), ('L', 13, 54), ('M', 13, 32), ('L', 44, 32)],
    'G': [('E', 33, 32, 21, 22, -42, -360), ('L', 54, 54), ('M', 54, 34), ('L', 36, 34)],
    'H': [('M', 12, 10), ('L', 12, 54), ('M', 52, 10), ('L', 52, 54), ('M', 12, 32), ('L', 52, 32)],
    'I': [('M', 32, 10), ('L', 32, 54), ('M', 21, 10), ('L', 43, 10), ('M', 21, 54), ('L', 43, 54)],
    'J': [('M', 24, 10), ('L', 47, 10), ('M', 47, 10), ('L', 47, 38), ('E', 31, 38, 16, 16, 0, 180)],
    'K': [('M', 13, 10), ('L', 13, 54), ('M', 51, 10), ('L', 13, 38), ('M', 26, 29), ('L', 53, 54)],
    'L': [('M', 14, 10), ('L', 14, 54), ('L', 51, 54)],
    'M': [('M', 9, 54), ('L', 10, 10), ('L', 32, 40), ('L', 54, 10), ('L', 55, 54)],
    'N': [('M', 12, 54), ('L', 12, 10), ('L', 52, 54), ('L', 52, 10)],
    'O': [('E', 32, 32, 22, 22, 0, 360)],
    'P': [('M', 13, 54), ('L', 13, 10), ('L', 34, 10), ('E', 34, 21.5, 13, 11.5, -90, 90), ('L', 13, 33)],
    'Q': [('E', 32, 32, 22, 22, 0, 360), ('M', 36, 41), ('L', 54, 57)],
    'R': [('M', 13, 54), ('L', 13, 10), ('L', 34, 10), ('E', 34, 21.5, 13, 11.5, -90, 90), ('L', 13, 33),
          ('M', 31, 33), ('L', 52, 54)],
    'S': [('E', 32, 21, 18, 11, -25, -270), ('E', 32, 43, 20, 11, -90, 155)],
    'T': [('M', 10, 10), ('L', 54, 10), ('M', 32, 10), ('L', 32, 54)],
    'U': [('M', 12, 10), ('L', 12, 33), ('E', 32, 33, 20, 21, 180, 0), ('L', 52, 10)],
    'V': [('M', 9, 10), ('L', 32, 54), ('L', 55, 10)],
    'W': [('M', 7, 10), ('L', 18, 54), ('L', 32, 21), ('L', 46, 54), ('L', 57, 10)],
    'X': [('M', 11, 10), ('L', 53, 54), ('M', 53, 10), ('L', 11, 54)],
    'Y': [('M', 9, 10), ('L', 32, 33), ('L', 55, 10), ('M', 32, 33), ('L', 32, 54)],
    'Z': [('M', 12, 10), ('L', 52, 10), ('L', 12, 54), ('L', 52, 54)],
    '0': [('E', 32, 32, 18, 22, 0, 360), ('M', 25, 40), ('L', 39, 24)],
    '1': [('M', 20, 19), ('L', 34, 10), ('L', 34, 54), ('M', 21, 54), ('L', 47, 54)],
    '2': [('E', 32, 22, 18, 12, -168, 22), ('L', 13, 54), ('L', 52, 54)],
    '3': [('E', 31, 21, 17, 11, -155, 90), ('E', 31, 43, 19, 11, -90, 155)],
    '4': [('M', 43, 54), ('L', 43, 10), ('L', 10, 41), ('L', 55, 41)],
    '5': [('M', 50, 10), ('L', 17, 10), ('L', 15, 30), ('E', 32, 40, 20, 14, -128, 150)],
    '6': [('M', 47, 13), ('C', 30, 6, 13, 16, 13, 40), ('E', 32, 40, 19, 14, 180, 540)],
    '7': [('M', 10, 10), ('L', 54, 10), ('L', 27, 54)],
    '8': [('E', 32, 21, 16, 11, 90, 450), ('E', 32, 43, 19, 11, -90, 270)],
    '9': [('E', 32, 24, 19, 14, 0, 360), ('M', 51, 24), ('C', 51, 44, 40, 55, 18, 52)],
    '.': [('D', 32, 50, 5)],
    ',': [('D', 31, 49, 5), ('M', 34, 50), ('L', 27, 61)],
    '+': [('M', 32, 17), ('L', 32, 47), ('M', 17, 32), ('L', 47, 32)],
    '-': [('M', 17, 32), ('L', 47, 32)],
    '!': [('M', 32, 10), ('L', 32, 39), ('D', 32, 50, 5)],
    '?': [('E', 32, 21, 17, 11, -165, 60), ('L', 32, 36), ('L', 32, 39), ('D', 32, 50, 5)],
    ':': [('D', 32, 24, 5), ('D', 32, 49, 5)],
    "'": [('M', 32, 8), ('L', 29, 22)],
}

# Glyph file names of the bitmap font, in the font's order.
GLYPH_FILES = ([(chr(c), 'font' + chr(c).lower()) for c in range(ord('A'), ord('Z') + 1)] +
               [(str(d), 'font%d' % d) for d in range(10)] +
               [('.', 'fontperiod'), (',', 'fontcomma'), ('+', 'fontplus'), ('-', 'fontminus'),
                ('!', 'fontexclaim'), ('?', 'fontquestion'), (':', 'fontcolon')])

# Horizontal extent of each skeleton (for proportional setting of words).
def extent(ch):
    xs = []
    for c in SK[ch]:
        if c[0] in 'ML':
            xs.append(c[1])
        elif c[0] == 'C':
            xs += [c[1], c[3], c[5]]
        elif c[0] == 'E':
            xs += [c[1] - c[3], c[1] + c[3]]
        elif c[0] == 'D':
            xs += [c[1] - c[3], c[1] + c[3]]
    return min(xs), max(xs)


def path(ctx, ch, ox, oy, sx, sy=None, jitter=None):
    """Add the skeleton of `ch` to ctx's path at (ox, oy) scaled (sx, sy) per grid unit.

    Returns the list of dots (x, y, r) in device units, which the caller fills.
    `jitter`, if given, is a function (x, y) -> (dx, dy) that wobbles points (hand lettering).
    """
    if sy is None:
        sy = sx
    dots = []

    def P(x, y):
        X, Y = ox + x * sx, oy + y * sy
        if jitter:
            dx, dy = jitter(X, Y)
            X, Y = X + dx, Y + dy
        return X, Y

    for c in SK[ch]:
        k = c[0]
        if k == 'M':
            ctx.move_to(*P(c[1], c[2]))
        elif k == 'L':
            ctx.line_to(*P(c[1], c[2]))
        elif k == 'C':
            ctx.curve_to(*P(c[1], c[2]), *P(c[3], c[4]), *P(c[5], c[6]))
        elif k == 'E':
            cx, cy, rx, ry, a0, a1 = c[1:]
            n = max(8, int(abs(a1 - a0) / 6))
            for i in range(n + 1):
                a = math.radians(a0 + (a1 - a0) * i / n)
                pt = P(cx + rx * math.cos(a), cy + ry * math.sin(a))
                if i == 0 and not ctx.has_current_point():
                    ctx.move_to(*pt)
                else:
                    ctx.line_to(*pt)
        elif k == 'D':
            X, Y = P(c[1], c[2])
            dots.append((X, Y, c[3] * min(sx, sy)))
    return dots


def stroke_text(ctx, text, x, y, height, width_scale=1.0, line_width=None, tracking=0.18,
                jitter=None):
    """Stroke `text` (upper-cased) with its cap top at y, caps `height` high.

    Letters are set proportionally from their skeleton extents.  The current
    source is used; returns the x after the last letter.  Dots are filled.
    """
    s = height / 44.0
    sx = s * width_scale
    if line_width is None:
        line_width = 6 * s
    pen = x
    for ch in text.upper():
        if ch == ' ':
            pen += 22 * sx
            continue
        if ch not in SK:
            continue
        x0, x1 = extent(ch)
        ctx.new_path()
        dots = path(ctx, ch, pen - x0 * sx, y - 10 * s, sx, s, jitter)
        ctx.set_line_width(line_width)
        ctx.stroke()
        for (dx, dy, r) in dots:
            ctx.arc(dx, dy, r * line_width / (6 * s), 0, 2 * math.pi)
            ctx.fill()
        pen += (x1 - x0) * sx + tracking * height + line_width
    return pen


def text_width(text, height, width_scale=1.0, line_width=None, tracking=0.18):
    s = height / 44.0
    sx = s * width_scale
    if line_width is None:
        line_width = 6 * s
    w = 0.0
    for ch in text.upper():
        if ch == ' ':
            w += 22 * sx
        elif ch in SK:
            x0, x1 = extent(ch)
            w += (x1 - x0) * sx + tracking * height + line_width
    return w - tracking * height   # no spacing after the last letter
