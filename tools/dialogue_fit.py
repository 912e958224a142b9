#!/usr/bin/python3
"""Checks that every dialogue line of data/patients and data/people fits the text box.

The game shows a line as the speaker's name, a line break, two spaces and the text, wrapped
at 1000 units in the dialogue font at size 32, from y 650 down. The screen ends at 800, so
only three lines are seen whole: the name and two lines of text. This tool wraps each text
the way the game does, with the advances of a stand-in serif face (DejaVu Serif by default,
wider than most), and reports every text that needs more lines, every character the font
atlas does not hold, and any file that breaks the key/text pairing.

Usage: tools/dialogue_fit.py [--font FILE] [--lines N] [--scale F] [folder ...]
Exit status 1 when something does not fit.
"""

import argparse
import os
import sys

try:
    from PIL import ImageFont
except ImportError:
    # the test suite runs this only where python3-pil is installed
    if '--skip-missing' in sys.argv:
        print('dialogue_fit.py: python3-pil is not installed; skipped')
        sys.exit(77)
    raise

ATLAS = ('abcdefghijklmnopqrstuvwxyz' 'ABCDEFGHIJKLMNOPQRSTUVWXYZ' '0123456789'
         '+-=.,;:\'?()!"\\/<> ')
WRAP_WIDTH = 1000.0
DEFAULT_FONT = '/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf'
HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(os.path.dirname(HERE), 'data')


def advances(font_file, scale=1.0):
    font = ImageFont.truetype(font_file, 32)
    return {c: float(round(font.getlength(c))) * scale for c in ATLAS}


def wrap(text, adv, width=WRAP_WIDTH):
    """The game's greedy wrap: returns the list of lines drawn."""
    space = adv[' ']
    lines, line, w, wrapped_at_space = [], [], 0.0, False
    i = 0
    while i < len(text):
        c = text[i]
        if c == '\n':
            lines.append(''.join(ch for ch, _ in line))
            line, w = [], 0.0
            i += 1
            continue
        line.append((c, i))
        w += adv.get(c, space)
        if w < width:
            i += 1
            continue
        j = next((k for k in range(len(line) - 1, -1, -1) if line[k][0] == ' '), None)
        if j is not None:
            i = line[j][1]
            del line[j:]
            wrapped_at_space = True
        elif not wrapped_at_space:
            line.pop()
            i -= 1
        lines.append(''.join(ch for ch, _ in line))
        line, w = [], 0.0
        i += 1
    if line:
        lines.append(''.join(ch for ch, _ in line))
    return lines


def read_pairs(path):
    with open(path, 'rb') as f:
        raw = f.read().decode('ascii', errors='replace')
    rows = raw.split('\n')
    if rows and rows[-1] == '':
        rows.pop()          # the final line break; the game reads one empty pair there
    return rows


def check_folder(folder, adv, max_lines):
    problems = 0
    for entry in sorted(os.listdir(folder)):
        path = os.path.join(folder, entry)
        name = entry.rsplit('.', 1)[0]
        rows = read_pairs(path)
        if len(rows) % 2:
            print('%s: odd number of lines (%d): the last key gets no text' % (path, len(rows)))
            problems += 1
        bad_name = [c for c in name if c not in ATLAS]
        if bad_name:
            print('%s: the name holds characters the font lacks: %r' % (path, bad_name))
            problems += 1
        seen = set()
        for k in range(0, len(rows) - 1, 2):
            key, text = rows[k], rows[k + 1]
            if key in seen:
                print('%s: key %r again (only the first counts)' % (path, key))
                problems += 1
            seen.add(key)
            bad = sorted(set(c for c in text + key if c not in ATLAS))
            if bad:
                print('%s [%s]: characters the font lacks: %r' % (path, key, bad))
                problems += 1
            if text != text.strip():
                print('%s [%s]: leading or trailing blanks' % (path, key))
                problems += 1
            lines = wrap(name + '\n  ' + text, adv)
            if len(lines) > max_lines:
                print('%s [%s]: %d lines (at most %d): %r'
                      % (path, key, len(lines), max_lines, lines[max_lines:]))
                problems += 1
    return problems


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--font', default=DEFAULT_FONT)
    ap.add_argument('--lines', type=int, default=3, help='lines seen whole, the name included')
    ap.add_argument('--scale', type=float, default=1.0,
                    help='widen every advance by this factor, to leave room for another face')
    ap.add_argument('--skip-missing', action='store_true',
                    help='exit with status 77 when python3-pil is missing')
    ap.add_argument('folders', nargs='*',
                    default=[os.path.join(DATA, 'patients'), os.path.join(DATA, 'people')])
    args = ap.parse_args()
    adv = advances(args.font, args.scale)
    problems = sum(check_folder(f, adv, args.lines) for f in args.folders)
    print('%d problem(s)' % problems)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
