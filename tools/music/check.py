#!/usr/bin/python3
"""Checks the song, its cue file and the test songs; can draw pictures.

    /usr/bin/python3 tools/music/check.py
    /usr/bin/python3 tools/music/check.py --pictures /tmp/song-pictures

Format (one Vorbis stream, 2 channels, 44100 Hz), length, size, peak, that
the view's sway moves in every section, and the story shape of times.txt:
visits opened by Slide and Vocals in turn and closed by Drums, their lengths
and the future stretches between them, one TeaBreak inside a later visit, End
last, and every cue inside the song. The cue file is read the way the game
reads it. It also checks that no section sits off zero (DC offset) and that
every join between sections, on its bar line, neither stops dead nor starts
out of nothing, steps the mean level or breaks the waveform (a click), and
that no note of the ward's sections starts on a step of the waveform (most of
its level at once rather than faded in). Exit status 1 when anything fails.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys

# Run by the test suite with --skip-missing: without its packages the check
# is skipped (exit status 77, which the suite counts as skipped), not failed.
if '--skip-missing' in sys.argv:
    try:
        import numpy  # noqa: F401
    except ImportError:
        print('check.py: python3-numpy is not installed; skipped')
        sys.exit(77)
    for tool in ('oggdec', 'ogginfo'):
        if not shutil.which(tool):
            print('check.py: %s (vorbis-tools) is not installed; skipped' % tool)
            sys.exit(77)

import numpy as np  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import audio  # noqa: E402
import score  # noqa: E402

REPO = os.path.dirname(os.path.dirname(HERE))
CUE_OFFSET = 5.0
NAMES = ('Slide', 'Vocals', 'Drums', 'TeaBreak', 'End')
MIN_VISIT = 40.0
MIN_FUTURE = 15.0
MIN_FIRST = 20.0
TEA_LEAD = 10.0
MIN_VISITS = 5
MAX_DC = 0.005          # about -46 dBFS
MAX_JOIN_DROP = 3.0     # dB
MAX_JOIN_LEAP = 15.0    # dB: a drum downbeat may leap, out of silence nothing may
MAX_JOIN_CLICK = 3.0
# A note that gains more than this share of its level within 2 ms starts on a
# step (a click). Notes that fade in over 10 ms gain about a fifth, with the
# sample's own strike at most about 0.45; notes started within one of
# fluidsynth's blocks gain 0.7 to 0.95.
MAX_NOTE_STEP = 0.6
# Where notes stand alone, so that a step is heard: the ward's quiet sections.
WARD_KINDS = ('slide', 'vocals', 'tea', 'vocals_end')
NUMBER = re.compile(r'[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?')


class Checker:
    def __init__(self):
        self.failures = 0

    def ok(self, condition, text):
        print('%s %s' % ('ok  ' if condition else 'FAIL', text))
        if not condition:
            self.failures += 1
        return condition


def read_cues(path):
    """The game's reading: two-line records, a leading number (white space
    skipped, the rest of the line ignored), then the whole next line as the
    name; a record without a number is skipped; the first of equal times
    stays. -> (sorted [(time, name)], [(time, name)] in file order)."""
    with open(path, 'rb') as f:
        lines = f.read().split(b'\n')
    if lines and lines[-1] == b'':
        lines.pop()
    records, cues = [], {}
    for i in range(0, len(lines), 2):
        first = lines[i].decode('latin-1').lstrip(' \t')
        name = lines[i + 1].decode('latin-1') if i + 1 < len(lines) else ''
        m = NUMBER.match(first)
        if not m:
            continue
        t = float(m.group(0))
        records.append((t, name))
        cues.setdefault(t, name)
    return sorted(cues.items()), records


def check_cues(c, path, length):
    cues, records = read_cues(path)
    c.ok(len(cues) == len(records), '%s: %d cues, no repeated times' % (path, len(records)))
    c.ok(records == sorted(records), 'cues are written in time order')
    c.ok(all(n in NAMES for _t, n in cues),
         'every name is one of %s (no stray spaces or CR)' % '/'.join(NAMES))
    c.ok(all(t - CUE_OFFSET < length and t <= length for t, _n in cues),
         'every cue lies inside the song (last %.1f, song %.1f s)' % (cues[-1][0], length))
    c.ok(all(abs((t - CUE_OFFSET) / score.BAR_SECONDS - round((t - CUE_OFFSET) / score.BAR_SECONDS)) < 1e-6
             for t, _n in cues), 'every cue sits on a bar line of the song')
    ends = [t for t, n in cues if n == 'End']
    c.ok(len(ends) == 1 and cues[-1][1] == 'End', 'one End, the last cue')

    # visits: an opening (Slide/Vocals) then a Drums, in turn
    switches = [(t, n) for t, n in cues if n in ('Slide', 'Vocals', 'Drums')]
    visits, shape_ok, expect_open = [], True, True
    for t, n in switches:
        if expect_open and n in ('Slide', 'Vocals'):
            visits.append([t, None, n])
        elif not expect_open and n == 'Drums':
            visits[-1][1] = t
        else:
            shape_ok = False
        expect_open = not expect_open
    c.ok(shape_ok and visits and visits[-1][1] is not None,
         'switches go future -> (Slide|Vocals) -> Drums -> ... and end in the future')
    if not (shape_ok and visits and visits[-1][1] is not None):
        return
    openers = [v[2] for v in visits]
    c.ok(all(a != b for a, b in zip(openers, openers[1:])),
         'Slide and Vocals take turns: %s' % ' '.join(openers))
    c.ok(len(visits) >= MIN_VISITS, '%d visits to the ward (at least %d)' % (len(visits), MIN_VISITS))
    first = visits[0][0] - CUE_OFFSET
    c.ok(first >= MIN_FIRST, 'the future plays %.1f s before the first visit' % first)
    lengths = [b - a for a, b, _n in visits]
    c.ok(min(lengths) >= MIN_VISIT,
         'visits last %s s (at least %g)' % (' '.join('%.1f' % x for x in lengths), MIN_VISIT))
    gaps = [b[0] - a[1] for a, b in zip(visits, visits[1:])]
    c.ok(not gaps or min(gaps) >= MIN_FUTURE,
         'future stretches between visits last %s s (at least %g)'
         % (' '.join('%.1f' % x for x in gaps), MIN_FUTURE))
    c.ok(ends and ends[0] > visits[-1][1], 'End comes after the last return to the future')
    teas = [t for t, n in cues if n == 'TeaBreak']
    if c.ok(len(teas) == 1, 'one TeaBreak'):
        inside = [i for i, (a, b, _n) in enumerate(visits) if a < teas[0] < b]
        c.ok(inside and inside[0] > 0, 'the TeaBreak falls inside a visit after the first')
        if inside:
            lead = visits[inside[0]][1] - teas[0]
            c.ok(lead >= TEA_LEAD, 'the TeaBreak comes %.1f s before that visit ends' % lead)
    return cues


def check_song(c, path, min_s=300, max_s=420, min_mb=4.0, max_mb=6.5):
    info = audio.ogginfo(path)
    c.ok(info['streams'] == 1, '%s: %d logical stream(s)' % (path, info['streams']))
    c.ok(info['channels'] == 2 and info['rate'] == audio.RATE,
         '%s channels, %s Hz' % (info['channels'], info['rate']))
    samples = audio.decode_ogg(path)
    length = len(samples) / audio.RATE
    c.ok(min_s <= length <= max_s, 'length %.2f s (%d:%05.2f)' % (length, length // 60, length % 60))
    size = os.path.getsize(path) / 1e6
    c.ok(min_mb <= size <= max_mb, 'size %.2f MB' % size)
    peak = audio.peak_db(samples)
    c.ok(peak < -1.0, 'peak %.2f dBFS (below -1)' % peak)
    print('     rms %.1f dB, loudness %.1f dB' % (audio.rms_db(samples), audio.loudness(samples)))
    return samples, length


def check_sway(c, samples, cues):
    """The view bobs by 48 x envelope: each stretch between cues should move
    it by a fair part of that."""
    times = [0.0] + [t - CUE_OFFSET for t, n in cues if n != 'TeaBreak']
    spreads = []
    for a, b in zip(times, times[1:]):
        env = audio.envelope(samples[int(a * audio.RATE):int(b * audio.RATE), 0])
        spreads.append(np.percentile(env, 90) - np.percentile(env, 10))
    c.ok(min(spreads) >= 0.1, 'the sway moves in every stretch (envelope 10-90 %% spread %s)'
         % ' '.join('%.2f' % s for s in spreads))


def section_frames(length_frames):
    starts = [int(round(first * score.BAR_SECONDS * audio.RATE))
              for _t, _k, first, _n, _c in score.SECTIONS]
    return list(zip(starts, starts[1:] + [length_frames]))


def check_dc(c, samples):
    """No section may sit off zero: an offset wastes headroom and thumps
    where it starts and stops."""
    bounds = section_frames(len(samples))
    worst = max(float(np.max(np.abs(m))) for m in audio.dc_offsets(samples, bounds))
    c.ok(worst < MAX_DC, 'DC offset of every section below %.3f (largest %.4f)' % (MAX_DC, worst))


def check_joins(c, samples):
    """Every join between sections (each on its bar line, where the cues
    fire): no dead stop before it, no start out of nothing after it, no step
    of the mean level and no discontinuity of the waveform."""
    bounds = section_frames(len(samples))
    rows = []
    for (a, _b), (title, _k, first, _n, _cue) in zip(bounds[1:], score.SECTIONS[1:]):
        drop, leap, dc_step, click = audio.join_report(samples, a)
        bad = drop > MAX_JOIN_DROP or leap > MAX_JOIN_LEAP or dc_step > MAX_DC or \
            click > MAX_JOIN_CLICK
        rows.append((bad, 'bar %3d %-32s drop %5.1f dB  leap %5.1f dB  dc step %.4f  click %.2f'
                     % (first, title, drop, leap, dc_step, click)))
    for bad, row in rows:
        print('     %s%s' % ('! ' if bad else '  ', row))
    c.ok(not any(bad for bad, _r in rows),
         'section joins: no drop above %g dB before a bar line, no leap above %g dB after it, '
         'no DC step above %.3f, no click above %g' % (MAX_JOIN_DROP, MAX_JOIN_LEAP, MAX_DC,
                                                       MAX_JOIN_CLICK))


def check_note_starts(c, samples):
    """Every note start of the score in the ward's sections: none may gain
    most of its level at once (see audio.note_start_steps). The future's
    sections are shown too; their drums strike as drums do."""
    starts = [int(round(t * audio.RATE)) for t in score.Song().build().note_starts()]
    bounds = section_frames(len(samples))
    steps = 0
    for (a, b), (title, kind, first, _n, _cue) in zip(bounds, score.SECTIONS):
        shares = audio.note_start_steps(samples, [s for s in starts if a <= s < b], a, b)
        if not shares:
            continue
        worst, at = max(shares)
        over = sum(1 for share, _f in shares if share > MAX_NOTE_STEP)
        ward = kind in WARD_KINDS
        if ward:
            steps += over
        print('     %sbar %3d %-32s %3d note starts, %3d on a step, the steepest %.2f at %.2f s%s'
              % ('! ' if ward and over else '  ', first, title, len(shares), over, worst,
                 at / audio.RATE, '' if ward else ' (not checked)'))
    c.ok(steps == 0, 'no note of the ward starts on a step (%d gain more than %g of their level '
         'within 2 ms)' % (steps, MAX_NOTE_STEP))


def check_fixture(c, path, channels, min_s, max_s):
    info = audio.ogginfo(path)
    samples = audio.decode_ogg(path)
    length = len(samples) / audio.RATE
    size = os.path.getsize(path)
    c.ok(info['streams'] == 1 and info['channels'] == channels and info['rate'] == audio.RATE
         and min_s <= length <= max_s and size < 100000 and audio.peak_db(samples) < -1.0,
         '%s: %d stream, %s ch, %s Hz, %.2f s, %d bytes'
         % (path, info['streams'], info['channels'], info['rate'], length, size))


# ---- pictures ----------------------------------------------------------------

def pictures(samples, cues, folder):
    from PIL import Image, ImageDraw
    os.makedirs(folder, exist_ok=True)
    width, row = 1800, 160
    seconds = len(samples) / audio.RATE
    per = len(samples) // width
    img = Image.new('RGB', (width, row * 3 + 40), 'white')
    d = ImageDraw.Draw(img)
    for ch, top in ((0, 0), (1, row)):
        x = samples[:per * width, ch].reshape(width, per)
        hi, lo = x.max(axis=1), x.min(axis=1)
        rms = np.sqrt(np.mean(x * x, axis=1))
        mid = top + row // 2
        for i in range(width):
            d.line([(i, mid - hi[i] * row / 2), (i, mid - lo[i] * row / 2)], fill=(150, 170, 210))
            d.line([(i, mid - rms[i] * row / 2), (i, mid + rms[i] * row / 2)], fill=(40, 60, 120))
        d.text((4, top + 2), 'left' if ch == 0 else 'right', fill='black')
    env = audio.envelope(samples[:, 0])
    step = len(env) / width
    top = row * 2
    pts = []
    for i in range(width):
        seg = env[int(i * step):int((i + 1) * step)]
        pts.append((i, top + row - seg.max() * row, top + row - seg.min() * row))
    for i, hi_y, lo_y in pts:
        d.line([(i, hi_y), (i, lo_y)], fill=(200, 90, 40))
    d.text((4, top + 2), 'envelope (left): view bob', fill='black')
    for t, n in cues:
        x = (t - CUE_OFFSET) / seconds * width
        d.line([(x, 0), (x, row * 3)], fill=(0, 150, 0) if n != 'Drums' else (200, 0, 0))
        d.text((x + 2, row * 3 + 4 + (12 if n in ('TeaBreak', 'End') else 0)), n, fill='black')
    for s in range(0, int(seconds), 30):
        x = s / seconds * width
        d.text((x, row * 3 + 28), '%d:%02d' % (s // 60, s % 60), fill=(90, 90, 90))
    wave_path = os.path.join(folder, 'waveform.png')
    img.save(wave_path)

    wav = os.path.join(folder, 'song.wav')
    audio.write_wav16(wav, samples)
    spectrogram_path = os.path.join(folder, 'spectrogram.png')
    subprocess.run(['sox', wav, '-n', 'remix', '1,2', 'rate', '22050', 'spectrogram',
                    '-x', str(width), '-y', '400', '-z', '90', '-t', 'the song', '-o', spectrogram_path],
                   check=True)
    os.remove(wav)
    # mark the cues on the spectrogram (sox leaves a margin of 58 pixels
    # on the left of its plot)
    im = Image.open(spectrogram_path).convert('RGB')
    d = ImageDraw.Draw(im)
    for t, n in cues:
        x = 58 + (t - CUE_OFFSET) / seconds * width
        d.line([(x, 30), (x, 40)], fill=(255, 255, 0))
        d.text((x + 2, 2), n[:2], fill=(255, 255, 0))
    im.save(spectrogram_path)
    print('pictures: %s %s' % (wave_path, spectrogram_path))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--sounds', default=os.path.join(REPO, 'data', 'sounds'))
    ap.add_argument('--fixtures', default=os.path.join(REPO, 'tests', 'fixtures', 'sounds'))
    ap.add_argument('--pictures', metavar='DIR', help='draw waveform.png and spectrogram.png')
    ap.add_argument('--skip-missing', action='store_true',
                    help='exit with status 77 when a needed package is missing')
    args = ap.parse_args()
    c = Checker()
    samples, length = check_song(c, os.path.join(args.sounds, 'music.ogg'))
    check_dc(c, samples)
    check_joins(c, samples)
    check_note_starts(c, samples)
    cues = check_cues(c, os.path.join(args.sounds, 'times.txt'), length)
    if cues:
        check_sway(c, samples, cues)
    if os.path.isdir(args.fixtures):
        check_fixture(c, os.path.join(args.fixtures, 'short.ogg'), 2, 2.0, 10.0)
        check_fixture(c, os.path.join(args.fixtures, 'mono.ogg'), 1, 0.5, 1.5)
    if args.pictures and cues:
        pictures(samples, cues, args.pictures)
    print('%d failure(s)' % c.failures)
    return 1 if c.failures else 0


if __name__ == '__main__':
    sys.exit(main())
