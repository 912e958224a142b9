#!/usr/bin/python3
"""Checks the image files of the catalogue and draws contact sheets to look at.

    /usr/bin/python3 tools/art/check.py               # check sizes, formats, uniqueness
    /usr/bin/python3 tools/art/check.py --sheet /tmp/art   # also contact sheets and scenes

Checks every catalogue file that exists: PNGs must be 8-bit RGBA (colour
type 6) without text or time chunks, JPEGs baseline 8-bit three-channel
without EXIF; sizes as catalogued; no two files byte-identical; the scrawls'
ink stays clear of their edges (with python3-pil).
"""

import hashlib
import os
import struct
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
IMAGES = os.path.join(ROOT, 'assets', 'images')
CATALOGUE_PATHS = [os.path.join(ROOT, 'tests', 'fixtures', 'catalogue.tsv')]


def catalogue():
    src = next(p for p in CATALOGUE_PATHS if os.path.exists(p))
    rows = []
    for ln in open(src):
        if ln.startswith('#') or not ln.strip():
            continue
        g, n, f, w, h = ln.split()
        rows.append((g, n, f, int(w), int(h)))
    return rows


def png_problems(data, w, h):
    out = []
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        return ['not a PNG']
    pos = 8
    seen = []
    while pos < len(data):
        ln, = struct.unpack('>I', data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + ln]
        seen.append(kind)
        if kind == b'IHDR':
            pw, ph, depth, ctype, _, _, interlace = struct.unpack('>IIBBBBB', body)
            if (pw, ph) != (w, h):
                out.append('size %dx%d, want %dx%d' % (pw, ph, w, h))
            if depth != 8 or ctype != 6:
                out.append('bit depth %d colour type %d, want 8/6 (RGBA)' % (depth, ctype))
            if interlace:
                out.append('interlaced')
        pos += 12 + ln
    for bad in (b'tIME', b'tEXt', b'zTXt', b'iTXt', b'eXIf', b'PLTE'):
        if bad in seen:
            out.append('has %s chunk' % bad.decode())
    return out


def jpg_problems(data, w, h):
    out = []
    if data[:2] != b'\xff\xd8':
        return ['not a JPEG']
    pos = 2
    sof = None
    while pos < len(data) - 4:
        if data[pos] != 0xFF:
            pos += 1
            continue
        marker = data[pos + 1]
        if marker in (0xD8, 0x01) or 0xD0 <= marker <= 0xD7:
            pos += 2
            continue
        ln, = struct.unpack('>H', data[pos + 2:pos + 4])
        body = data[pos + 4:pos + 2 + ln]
        if marker == 0xE1:
            out.append('has APP1 (EXIF/XMP)')
        if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            sof = marker
            prec, ph, pw, comps = struct.unpack('>BHHB', body[:6])
            if (pw, ph) != (w, h):
                out.append('size %dx%d, want %dx%d' % (pw, ph, w, h))
            if prec != 8 or comps != 3:
                out.append('precision %d with %d components, want 8 and 3' % (prec, comps))
        if marker == 0xDA:
            break
        pos += 2 + ln
    if sof != 0xC0:
        out.append('not baseline (SOF %s)' % (hex(sof) if sof else 'missing'))
    return out


def check():
    problems = 0
    missing = []
    digests = {}
    for (g, n, f, w, h) in catalogue():
        path = os.path.join(IMAGES, g, '%s.%s' % (n, f))
        if not os.path.exists(path):
            missing.append('%s/%s.%s' % (g, n, f))
            continue
        data = open(path, 'rb').read()
        errs = png_problems(data, w, h) if f == 'png' else jpg_problems(data, w, h)
        d = hashlib.sha256(data).hexdigest()
        if d in digests:
            errs.append('identical to %s' % digests[d])
        digests[d] = '%s/%s' % (g, n)
        for e in errs:
            print('%s/%s.%s: %s' % (g, n, f, e))
        problems += len(errs)
    problems += edge_problems()
    print('%d files checked, %d problems, %d not present%s' % (
        len(digests), problems, len(missing),
        (' (' + ', '.join(missing[:6]) + (' ...' if len(missing) > 6 else '') + ')') if missing else ''))
    return problems


# Pictures whose ink must stop short of every edge: the game shows them whole, over the
# scene, and a stroke that ran off the canvas would end in a straight cut.
WHOLE_INSIDE = [('Images', 'scrawl1'), ('Images', 'scrawl2'), ('Images', 'scrawl3')]


def edge_problems(border=4):
    try:
        from PIL import Image
    except ImportError:
        print('(python3-pil missing: the scrawls\' edges are not checked)')
        return 0
    problems = 0
    for g, n in WHOLE_INSIDE:
        path = os.path.join(IMAGES, g, n + '.png')
        if not os.path.exists(path):
            continue
        alpha = Image.open(path).getchannel('A')
        w, h = alpha.size
        inner = alpha.crop((border, border, w - border, h - border)).getbbox()
        whole = alpha.getbbox()
        if whole and (not inner or whole != (inner[0] + border, inner[1] + border,
                                               inner[2] + border, inner[3] + border)):
            print('%s/%s.png: ink within %d px of an edge (%s)' % (g, n, border, whole))
            problems += 1
    return problems


# ------------------------------------------------------------ contact sheets ---

def sheets(outdir):
    from PIL import Image, ImageDraw
    os.makedirs(outdir, exist_ok=True)
    rows = [r for r in catalogue()
            if os.path.exists(os.path.join(IMAGES, r[0], '%s.%s' % (r[1], r[2])))]

    def load(g, n, f):
        return Image.open(os.path.join(IMAGES, g, '%s.%s' % (n, f))).convert('RGBA')

    def checker(w, h, a='#bfbfbf', b='#8f8f8f', cell=16):
        im = Image.new('RGBA', (w, h), a)
        d = ImageDraw.Draw(im)
        for y in range(0, h, cell):
            for x in range(0, w, cell):
                if (x // cell + y // cell) % 2:
                    d.rectangle([x, y, x + cell - 1, y + cell - 1], fill=b)
        return im

    # small pieces, at 1x on a checker, packed in rows
    small = [r for r in rows if r[0] not in ('Fonts',) and max(r[3], r[4]) <= 700
             and r[1] not in ('hospital_l', 'hospital_r', 'future_l', 'future_r',
                              'druggrain_l', 'druggrain_r')]
    W = 1400
    x = y = 8
    rowh = 0
    placed = []
    for r in small:
        w, h = r[3], r[4]
        if x + w + 8 > W:
            x = 8
            y += rowh + 22
            rowh = 0
        placed.append((r, x, y))
        x += w + 12
        rowh = max(rowh, h)
    H = y + rowh + 30
    sheet = checker(W, H)
    d = ImageDraw.Draw(sheet)
    for (g, n, f, w, h), x, y in placed:
        sheet.alpha_composite(load(g, n, f), (x, y))
        d.text((x, y + h + 2), n, fill='black')
    sheet.save(os.path.join(outdir, 'sheet-small.png'))

    # glyphs: 1x on dark, and as text at several sizes
    glyphs = [r for r in rows if r[0] == 'Fonts']
    if glyphs:
        g_im = {r[1]: load(*r[:3]) for r in glyphs}
        sheet = Image.new('RGBA', (64 * 11 + 20, 64 * 4 + 300), '#2a2f3a')
        for i, r in enumerate(glyphs):
            sheet.alpha_composite(g_im[r[1]], (10 + 64 * (i % 11), 10 + 64 * (i // 11)))
        names = {c: 'font' + c.lower() for c in 'ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789'}
        names.update({'.': 'fontperiod', ',': 'fontcomma', '+': 'fontplus', '-': 'fontminus',
                      '!': 'fontexclaim', '?': 'fontquestion', ':': 'fontcolon'})
        yy = 64 * 4 + 20
        for size, msg in ((16, 'THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG. 0123456789, +-!?:'),
                          (24, 'Computer: Enter password to login.'),
                          (32, 'Coffee: 50p? Tea 50p!'), (64, 'Hello, Quorlin!')):
            pen = 10
            for ch in msg:
                n = names.get(ch.upper())
                if n in g_im:
                    sheet.alpha_composite(g_im[n].resize((size, size), Image.LANCZOS), (pen, yy))
                pen += size
            yy += size + 8
        sheet.save(os.path.join(outdir, 'sheet-glyphs.png'))

    # each big image alone
    for r in rows:
        if r in small or r[0] == 'Fonts':
            continue
        im = load(*r[:3])
        bg = checker(*im.size)
        bg.alpha_composite(im)
        bg.save(os.path.join(outdir, 'big-%s.png' % r[1]))


# Fixture draw positions in the ward, by state: (image, x, y).
WARD_CLOSED = [('tvcord', 99, 270), ('tv', 146, 171), ('grate', 1168, 198), ('doctordoor', 1146, 252),
               ('socket', 100, 325), ('bigdoor', 7, 338), ('coffeemachine', 1108, 420),
               ('nursesstation', 311, 551), ('computer', 624, 550), ('cupboarddoor', 1144, 570)]
WARD_OPEN = [('tv', 146, 171), ('gratetaped', 1168, 198), ('doctordooropen', 1072, 218),
             ('socket', 100, 325), ('coffeemachine', 1108, 420), ('nursesstation', 311, 551),
             ('computer', 624, 550), ('cupboarddooropen', 1115, 689)]
WARD_BARRED = [('tvcord', 99, 270), ('tv', 146, 171), ('grate', 1168, 198),
               ('doctordoorbarred', 1098, 252), ('socket', 100, 325), ('bigdoor', 7, 338),
               ('coffeemachine', 1108, 420), ('nursesstation', 311, 551), ('computer', 624, 550),
               ('cupboarddoor', 1144, 570)]


def scenes(outdir):
    """The places as the game shows them, fixtures and overlays in place."""
    from PIL import Image
    os.makedirs(outdir, exist_ok=True)

    def im(name, group='Images', fmt='png'):
        return Image.open(os.path.join(IMAGES, group, '%s.%s' % (name, fmt))).convert('RGBA')

    def place(name):
        whole = Image.new('RGBA', (1280, 800), 'white')
        whole.alpha_composite(im(name + '_l', fmt='jpg'), (0, 0))
        whole.alpha_composite(im(name + '_r', fmt='jpg'), (640, 0))
        return whole

    for tag, fixtures in (('closed', WARD_CLOSED), ('open', WARD_OPEN), ('barred', WARD_BARRED)):
        w = place('hospital')
        for (n, x, y) in fixtures:
            w.alpha_composite(im(n), (x, y))
        w.alpha_composite(im('inventory'), (20, 16))
        if tag == 'open':
            w.alpha_composite(im('textback'), (128, 600))
        w.convert('RGB').save(os.path.join(outdir, 'ward-%s.png' % tag))
    if not os.path.exists(os.path.join(IMAGES, 'Images', 'future_l.jpg')):
        return
    f = place('future')
    for i, (x, y) in enumerate(((80, 640), (990, 380), (200, 250), (1100, 660))):
        f.alpha_composite(im('blood%d' % (i % 3 + 1)), (x, y))
    for i, (x, y) in enumerate(((360, 600), (900, 250), (1060, 560), (150, 420), (980, 700))):
        f.alpha_composite(im('flower%d' % (i % 3 + 1)), (x, y))
    f.alpha_composite(im('coffin'), (169, 482))
    f.alpha_composite(im('futureborder'), (0, 544))
    f.alpha_composite(im('futureborder'), (640, 544))
    f.alpha_composite(im('title'), (50, 50))
    f.convert('RGB').save(os.path.join(outdir, 'future.png'))
    for name in ('hospital', 'future'):
        p = place(name)
        g = place('druggrain')
        g.putalpha(int(0.66 * 255))
        p.alpha_composite(g)
        p.convert('RGB').save(os.path.join(outdir, '%s-drugged.png' % name))


if __name__ == '__main__':
    n = check()
    if '--sheet' in sys.argv:
        sheets(sys.argv[sys.argv.index('--sheet') + 1])
        scenes(sys.argv[sys.argv.index('--sheet') + 1])
    sys.exit(1 if n else 0)
