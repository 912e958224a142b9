#!/usr/bin/python3
"""Checks the figure images written by figures.py and draws pictures to look at.

    /usr/bin/python3 tools/art/check_figures.py [--images assets/images]
        [--catalogue FILE] [--regenerate] [--sheet OUT.png] [--anim OUT.gif]

Checks: every image exists at its size as an 8-bit RGBA PNG (colour type 6)
with no chunks besides IHDR, IDAT and IEND; it has both clear and solid
pixels; no two are byte-identical; each walking frame stays inside the part
of the strip the game shows for it and stands on row 127; with --regenerate,
a fresh run gives the same bytes.  --sheet writes a contact sheet (1x and 2x,
frame cuts marked) and --anim an animated GIF of every strip walking in the
game's frame order (stand, step, stand, other step).
"""

import argparse
import hashlib
import io
import os
import struct
import sys
import zlib

import numpy as np
from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import figures as F  # noqa: E402
import style as S  # noqa: E402

SEQUENCE = (0, 1, 0, 2)     # the frames a walk shows, ten drawn frames each


def expected():
    """{(group, name): (width, height, is_strip)} from the generator's tables."""
    out = {}
    for group, (_, dirs) in F.STRIPS.items():
        for d, (w, h) in dirs.items():
            out[(group, d)] = (w, h, True)
    for name, (w, h) in F.STILLS.items():
        out[('Images', name)] = (w, h, name == 'soldier')
    return out


def read_catalogue(path):
    sizes = {}
    with open(path) as f:
        for line in f:
            if line.startswith('#') or not line.strip():
                continue
            group, name, fmt, w, h = line.rstrip('\n').split('\t')
            sizes[(group, name)] = (fmt, int(w), int(h))
    return sizes


def png_chunks(data):
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('not a PNG')
    pos, chunks = 8, []
    while pos < len(data):
        n, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        crc = struct.unpack('>I', data[pos + 8 + n:pos + 12 + n])[0]
        if zlib.crc32(kind + body) & 0xffffffff != crc:
            raise ValueError('bad CRC in %s' % kind)
        chunks.append((kind.decode('ascii'), body))
        pos += 12 + n
    return chunks


def check_image(key, data, w, h, strip, errors):
    label = '%s/%s' % key
    try:
        chunks = png_chunks(data)
    except ValueError as e:
        errors.append('%s: %s' % (label, e))
        return None
    kinds = [k for k, _ in chunks]
    if kinds[0] != 'IHDR' or kinds[-1] != 'IEND' or set(kinds) != {'IHDR', 'IDAT', 'IEND'}:
        errors.append('%s: chunks %s (want only IHDR, IDAT, IEND)' % (label, kinds))
    iw, ih, depth, ctype = struct.unpack('>IIBB', chunks[0][1][:10])
    if (iw, ih) != (w, h):
        errors.append('%s: %dx%d, want %dx%d' % (label, iw, ih, w, h))
    if depth != 8 or ctype != 6:
        errors.append('%s: bit depth %d colour type %d, want 8-bit RGBA (6)' % (label, depth, ctype))
    img = Image.open(io.BytesIO(data)).convert('RGBA')
    a = np.asarray(img)[..., 3]
    if not (a == 0).any() or not (a == 255).any():
        errors.append('%s: needs both clear and solid pixels' % label)
    if strip:
        check_strip(label, a, w, h, errors)
    elif key != ('Images', 'deadnurse'):     # she lies on the floor
        check_feet(label, a, errors)
    return img


def check_feet(label, a, errors):
    rows = np.where((a >= 128).any(axis=1))[0]
    if len(rows) == 0 or rows[-1] != F.FEET_ROW:
        errors.append('%s: lowest solid row %s, want %d' % (label, rows[-1] if len(rows) else None, F.FEET_ROW))
    if (a[0] > 0).any():
        errors.append('%s: touches the top edge' % label)


def check_strip(label, a, w, h, errors):
    wins = F.frame_windows(w)
    cols = np.where((a > 0).any(axis=0))[0]
    for k, (s, e) in enumerate(wins):
        inside = cols[(cols >= s) & (cols < e)]
        if len(inside) == 0:
            errors.append('%s: frame %d is empty' % (label, k))
            continue
        frame = a[:, int(np.ceil(s)):int(np.floor(e))]
        check_feet('%s frame %d' % (label, k), frame, errors)
    # nothing may sit where the game's cuts meet or in the unshown end
    for s, e in wins:
        for edge in (s, e):
            c = [int(np.floor(edge)), int(np.ceil(edge))]
            for x in c:
                if 0 <= x < w and (a[:, x] > 0).any():
                    errors.append('%s: something at column %d, on a frame cut' % (label, x))
    tail = a[:, int(np.ceil(wins[-1][1])):]
    if tail.size and (tail > 0).any():
        errors.append('%s: something past the last frame' % label)


def game_frame(img, k):
    """Frame k as the game cuts it: from 0.33 k of the width, 0.33 of it wide."""
    s, e = F.frame_windows(img.width)[k]
    return img.crop((int(round(s)), 0, int(round(s)) + int(round(e - s)), img.height))


def floor_tile(w, h, cell=16):
    bg = Image.new('RGBA', (w, h), S.rgba(S.FLOOR_A))
    d = ImageDraw.Draw(bg)
    for y in range(0, h, cell):
        for x in range(0, w, cell):
            if (x // cell + y // cell) % 2:
                d.rectangle((x, y, x + cell - 1, y + cell - 1), fill=S.rgba(S.FLOOR_B))
    return bg


def contact_sheet(images, path):
    keys = sorted(images)
    groups = []
    for group in list(F.STRIPS) + ['Images']:
        names = F.DIRECTIONS if group in F.STRIPS else sorted(n for g, n in keys if g == group)
        groups.append((group, [(group, n) for n in names if (group, n) in images]))
    pad = 8
    rows = []
    for group, ks in groups:
        for scale in (1, 2):
            rw = pad + sum(images[k].width * scale + pad for k in ks)
            rh = max(images[k].height for k in ks) * scale + 2 * pad
            row = floor_tile(rw, rh, 16 * scale)
            d = ImageDraw.Draw(row)
            x = pad
            for k in ks:
                im = images[k]
                big = im.resize((im.width * scale, im.height * scale), Image.NEAREST)
                row.alpha_composite(big, (x, pad))
                strip = k[0] in F.STRIPS or k[1] == 'soldier'
                if strip:
                    for s, e in F.frame_windows(im.width):
                        d.line((x + s * scale, pad - 4, x + s * scale, pad - 1), fill=(200, 40, 40, 255))
                        d.line((x + e * scale, pad - 4, x + e * scale, pad - 1), fill=(40, 40, 200, 255))
                # the feet row and the 64-wide feet box of the first frame
                fy = pad + (F.FEET_ROW + 1) * scale
                d.line((x, fy, x + im.width * scale, fy), fill=(75, 127, 122, 255))
                d.rectangle((x, pad + 59 * scale, x + 64 * scale - 1, fy - 1), outline=(200, 66, 59, 140))
                x += im.width * scale + pad
            rows.append(row)
    sheet = Image.new('RGBA', (max(r.width for r in rows), sum(r.height for r in rows)), (255, 255, 255, 255))
    y = 0
    for r in rows:
        sheet.alpha_composite(r, (0, y))
        y += r.height
    sheet.convert('RGB').save(path)


def walk_gif(images, path, scale=2):
    """Every strip walking, cut and sequenced as the game does it."""
    cells = []
    for group in F.STRIPS:
        cells.append([images[(group, d)] for d in F.DIRECTIONS])
    cells.append([images[('Images', 'soldier')]])
    cw = max(F.FRAME_STEP * im.width for row in cells for im in row) + 8
    ch = 140
    W, H = int(cw * 8 * scale), int(ch * len(cells) * scale)
    frames = []
    for k in SEQUENCE:
        canvas = floor_tile(W, H, 16 * scale)
        for r, row in enumerate(cells):
            for c, im in enumerate(row):
                fr = game_frame(im, k)
                fr = fr.resize((fr.width * scale, fr.height * scale), Image.NEAREST)
                # drawn 59 above a 69-high box: the image's top is 128 - 69 + ... above the box bottom
                y = int((r * ch + ch - 4 - 128) * scale)
                canvas.alpha_composite(fr, (int(c * cw * scale), y))
        frames.append(canvas.convert('RGB'))
    frames[0].save(path, save_all=True, append_images=frames[1:], duration=300, loop=0)


def film(images, path, scale=2):
    """One row per strip: its frames as the game cuts them, in walking order,
    each over a mark of its feet box (64 wide, from row 59 down)."""
    keys = [(g, d) for g in F.STRIPS for d in F.DIRECTIONS] + [('Images', 'soldier')]
    cw = int(max(F.FRAME_STEP * images[k].width for k in keys)) + 6
    ch = 140
    sheet = floor_tile(cw * len(SEQUENCE) * scale, ch * len(keys) * scale, 16 * scale)
    d = ImageDraw.Draw(sheet)
    for r, key in enumerate(keys):
        im = images[key]
        for c, k in enumerate(SEQUENCE):
            fr = game_frame(im, k)
            x, y = c * cw * scale, (r * ch + 4) * scale
            d.rectangle((x, y + 59 * scale, x + 64 * scale - 1, y + 128 * scale - 1), outline=(200, 66, 59, 255))
            sheet.alpha_composite(fr.resize((fr.width * scale, fr.height * scale), Image.NEAREST), (x, y))
    sheet.convert('RGB').save(path)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--images', default=os.path.join(F.REPO, 'assets', 'images'))
    ap.add_argument('--catalogue', help='catalogue.tsv to compare the sizes with')
    ap.add_argument('--regenerate', action='store_true', help='also check a fresh run gives the same bytes')
    ap.add_argument('--sheet', help='write a contact sheet PNG here')
    ap.add_argument('--anim', help='write an animated walk GIF here')
    ap.add_argument('--film', help='write the walk frames in the order the game shows them, as a PNG')
    args = ap.parse_args()

    want = expected()
    errors = []
    if args.catalogue:
        cat = read_catalogue(args.catalogue)
        for key, (w, h, _) in want.items():
            if cat.get(key) != ('png', w, h):
                errors.append('%s/%s: catalogue says %s, generator makes %dx%d png' % (key + (cat.get(key), w, h)))
    images, digests = {}, {}
    for key, (w, h, strip) in sorted(want.items()):
        path = os.path.join(args.images, key[0], key[1] + '.png')
        if not os.path.exists(path):
            errors.append('%s/%s: missing (%s)' % (key + (path,)))
            continue
        data = open(path, 'rb').read()
        digest = hashlib.sha256(data).hexdigest()
        if digest in digests:
            errors.append('%s/%s: same bytes as %s/%s' % (key + digests[digest]))
        digests[digest] = key
        img = check_image(key, data, w, h, strip, errors)
        if img is not None:
            images[key] = img
    if args.regenerate:
        fresh = F.build_all()
        for key, img in fresh.items():
            buf = io.BytesIO()
            img.save(buf, format='PNG', optimize=False, compress_level=9)
            path = os.path.join(args.images, key[0], key[1] + '.png')
            if os.path.exists(path) and open(path, 'rb').read() != buf.getvalue():
                errors.append('%s/%s: a fresh run gives different bytes' % key)
    if args.sheet:
        contact_sheet(images, args.sheet)
    if args.anim:
        walk_gif(images, args.anim)
    if args.film:
        film(images, args.film)
    for e in errors:
        print(e)
    print('%d images checked, %d problems' % (len(images), len(errors)))
    return 1 if errors else 0


if __name__ == '__main__':
    sys.exit(main())
