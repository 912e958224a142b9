"""Shared look of the game's artwork: palette constants and drawing helpers.

Both art generators (places.py for the scenery and objects, figures.py for the
walking figures) import this module so everything reads as one artist's work.
Names here are stable; add new ones rather than renaming.
"""

import math

# ---- palette -------------------------------------------------------------

def hex_rgb(h):
    """'#rrggbb' -> (r, g, b) ints."""
    h = h.lstrip('#')
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def rgba(h, a=255):
    """'#rrggbb' -> (r, g, b, a) ints."""
    return hex_rgb(h) + (a,)


def rgbf(h, a=1.0):
    """'#rrggbb' -> (r, g, b, a) floats 0..1, as cairo wants them."""
    r, g, b = hex_rgb(h)
    return (r / 255.0, g / 255.0, b / 255.0, a)


def shade(h, f=0.78):
    """The one cel-shadow tone of a colour: the same hue, darker (f < 1)."""
    r, g, b = hex_rgb(h)
    return '#%02x%02x%02x' % (int(r * f), int(g * f), int(b * f))


def tint(h, f=0.35):
    """A lighter version of a colour (mix towards white by f)."""
    r, g, b = hex_rgb(h)
    return '#%02x%02x%02x' % tuple(int(c + (255 - c) * f) for c in (r, g, b))


def mix(h1, h2, t):
    """Linear mix of two colours, t=0 gives h1, t=1 gives h2."""
    a, b = hex_rgb(h1), hex_rgb(h2)
    return '#%02x%02x%02x' % tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


# Outline of every figure and object.
OUTLINE = '#1d1d24'
OUTLINE_WIDTH = 2          # px at 1x
SHADOW_FACTOR = 0.78       # cel shadow = colour * this, on the side away from the top-left light

# Hospital: cold, clinical, fluorescent.
WALL = '#cfe3dc'           # pale mint walls
TRIM = '#4b7f7a'           # teal trim
FLOOR_A = '#e8e6df'        # linoleum checker, light
FLOOR_B = '#d4d1c7'        # linoleum checker, dark
METAL = '#9aa3a8'
BED = '#f6f6f2'            # bed frame and sheets
BLANKET = '#a9c4d8'        # pale-blue blankets
RED = '#c8423b'            # the one warm accent: crosses, warning signs

# Future: bright and uneasy.
OCHRE = '#c9a66b'          # dusty ground
SAND = '#e6d3a8'           # ground fading to sand
SAGE = '#8fae7e'           # plants
SLATE = '#5d6470'          # ruins and monuments
SLATE_LIGHT = '#7b8390'    # their lit face
GOLD_SKY = '#f2c46d'       # sky band
BLOOD = '#8e1b1b'
FLOWER_PINK = '#e8508f'
FLOWER_YELLOW = '#f5d131'
FLOWER_WHITE = '#fbf8f0'

# UI.
PAPER = '#f4f1e8'
INK = '#1d1d24'
TEAL_BORDER = '#4b7f7a'

# Figures (for the walking strips).
NURSE_BLUE = '#7fb2d9'
GOWN_GREEN = '#b8d8b0'
COAT_RED = '#7a2630'
OLIVE = '#5b6b3a'
SKIN = '#e9c2a0'
SKIN_SHADE = shade(SKIN)
WHITE = '#ffffff'


# ---- cairo helpers -------------------------------------------------------

def set_colour(ctx, h, a=1.0):
    ctx.set_source_rgba(*rgbf(h, a))


def fill_outline(ctx, fill, outline=OUTLINE, width=OUTLINE_WIDTH, alpha=1.0):
    """Fill the current path with `fill`, then stroke it with the dark outline.

    The path is kept until both are done, then cleared.  The outline is
    centred on the path, so a shape keeps its nominal size plus 1 px each side.
    """
    set_colour(ctx, fill, alpha)
    ctx.fill_preserve()
    set_colour(ctx, outline)
    ctx.set_line_width(width)
    ctx.set_line_join(1)   # cairo.LINE_JOIN_ROUND
    ctx.set_line_cap(1)    # cairo.LINE_CAP_ROUND
    ctx.stroke()


def outline_path(ctx, outline=OUTLINE, width=OUTLINE_WIDTH):
    """Stroke the current path with the dark outline only."""
    set_colour(ctx, outline)
    ctx.set_line_width(width)
    ctx.set_line_join(1)
    ctx.set_line_cap(1)
    ctx.stroke()


def rounded_rect(ctx, x, y, w, h, r):
    """Add a rounded rectangle to the current path."""
    r = max(0.0, min(r, w / 2.0, h / 2.0))
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def poly(ctx, pts):
    """Add a closed polygon to the current path."""
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.close_path()


def box(ctx, x, y, w, h, fill, radius=0):
    """An outlined, filled box: the basic building block of objects."""
    if radius:
        rounded_rect(ctx, x, y, w, h, radius)
    else:
        ctx.rectangle(x, y, w, h)
    fill_outline(ctx, fill)


def shaded_box(ctx, x, y, w, h, fill, side=0.3, radius=0):
    """Box with the cel shadow on its right part (light comes from the top left)."""
    set_colour(ctx, fill)
    if radius:
        rounded_rect(ctx, x, y, w, h, radius)
    else:
        ctx.rectangle(x, y, w, h)
    ctx.save()
    ctx.clip_preserve()
    ctx.fill_preserve()
    set_colour(ctx, shade(fill))
    ctx.rectangle(x + w * (1 - side), y, w * side + 2, h + 2)
    ctx.fill()
    ctx.restore()
    outline_path(ctx)


def blood_drop(ctx, cx, cy, k, grow=0.0):
    """Add the falling drop of blood (the title's apostrophe) to the path: its round bottom
    centred 7k below (cx, cy), its tip 15k above; `grow` widens it all round (for a halo)."""
    ctx.move_to(cx, cy - 15 * k - grow)
    ctx.curve_to(cx + 4 * k + grow, cy - 6 * k, cx + 9 * k + grow, cy + 2 * k,
                 cx + 9 * k + grow, cy + 7 * k)
    ctx.curve_to(cx + 9 * k + grow, cy + 13 * k + grow, cx - 9 * k - grow, cy + 13 * k + grow,
                 cx - 9 * k - grow, cy + 7 * k)
    ctx.curve_to(cx - 9 * k - grow, cy + 2 * k, cx - 4 * k - grow, cy - 6 * k,
                 cx, cy - 15 * k - grow)
    ctx.close_path()


# ---- PIL helpers ---------------------------------------------------------

def outline_alpha(img, width=OUTLINE_WIDTH, colour=OUTLINE):
    """PIL: put a dark outline `width` px wide around every opaque shape of an RGBA image.

    Useful when a shape was drawn without strokes: the alpha mask is grown by
    `width` and the ring is painted in the outline colour beneath the shape.
    """
    from PIL import Image, ImageFilter
    a = img.getchannel('A')
    grown = a.filter(ImageFilter.MaxFilter(2 * width + 1))
    ring = Image.new('RGBA', img.size, rgba(colour, 0))
    ring.putalpha(grown)
    solid = Image.new('RGBA', img.size, rgba(colour))
    ring = Image.composite(solid, ring, grown)
    return Image.alpha_composite(ring, img)


def save_png(img, path):
    """Save RGBA PNG deterministically: no metadata, fixed compression."""
    import os
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img = img.convert('RGBA')
    img.save(path, format='PNG', optimize=False, compress_level=9)


def save_jpg(img, path, quality=90):
    """Save RGB baseline JPEG deterministically: no EXIF, fixed quality."""
    import os
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img = img.convert('RGB')
    img.save(path, format='JPEG', quality=quality, optimize=False,
             progressive=False, subsampling=0)


def cairo_to_pil(surface):
    """cairo ARGB32 ImageSurface -> PIL RGBA image (un-premultiplied)."""
    import numpy as np
    from PIL import Image
    w, h = surface.get_width(), surface.get_height()
    stride = surface.get_stride()
    buf = np.frombuffer(surface.get_data(), dtype=np.uint8).reshape(h, stride)[:, :w * 4]
    buf = buf.reshape(h, w, 4).astype(np.float32)
    b, g, r, a = buf[..., 0], buf[..., 1], buf[..., 2], buf[..., 3]
    safe = np.where(a > 0, a, 1.0)
    out = np.zeros((h, w, 4), dtype=np.uint8)
    for i, c in enumerate((r, g, b)):
        out[..., i] = np.clip(np.where(a > 0, c * 255.0 / safe, 0) + 0.5, 0, 255).astype(np.uint8)
    out[..., 3] = a.astype(np.uint8)
    return Image.fromarray(out, 'RGBA')


def new_surface(w, h):
    """Transparent cairo surface and context of the given size."""
    import cairo
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    c = cairo.Context(s)
    c.set_antialias(cairo.ANTIALIAS_GOOD)
    return s, c
