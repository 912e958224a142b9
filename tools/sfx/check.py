#!/usr/bin/python3
"""Checks the game's short sounds against the world's list and the song.

    /usr/bin/python3 tools/sfx/check.py

For every name in the world's sound list (src/world/SoundEffect.h): the file
data/sounds/<name>.ogg is one Vorbis stream of 1 or 2 channels at 44100 Hz,
short, peaks well below full scale, sits under the song (its loud part's
level against the song's loudness), has no offset from zero and starts and
ends without a click (no step out of silence, none back into it). Exit
status 1 when anything fails.
"""

import argparse
import os
import re
import shutil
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
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(REPO, 'tools', 'music'))

import audio  # noqa: E402

MIN_SECONDS = 0.1
MAX_SECONDS = 2.0        # the game keeps 4 s at most; these are answers, not music
MAX_PEAK_DB = -6.0
# The loud part's level against the song's loudness: heard, but under the music.
MIN_UNDER_SONG = 6.0
MAX_UNDER_SONG = 18.0
MAX_DC = 0.002
EDGE_SECONDS = 0.001     # the first and last millisecond
MAX_EDGE_SAMPLE = 0.002  # about -54 dBFS: the first and last samples
MIN_EDGE_UNDER = 20.0    # dB: the edges stay this far under the sound's peak


def sound_names(header):
    """The file stems of src/world/SoundEffect.h, in the enum's order."""
    with open(header) as f:
        text = f.read()
    m = re.search(r'names\[\]\s*=\s*\{([^}]*)\}', text)
    return re.findall(r'"([^"]+)"', m.group(1)) if m else []


def loud_rms_db(x):
    """The RMS of the part that is heard: 10 ms blocks within 30 dB of the
    loudest (the same measure make.py levels by)."""
    block = int(0.01 * audio.RATE)
    n = len(x) // block
    if n == 0:
        return audio.rms_db(x)
    ms = np.mean(np.square(x[:n * block]).reshape(n, block, -1), axis=(1, 2))
    ms = ms[ms > ms.max() / 1000]
    return 10 * np.log10(np.mean(ms))


def edges(x):
    """(largest first/last sample, dB by which the first and last millisecond
    stay under the peak): a sound that starts or stops on a step has its
    edges near its peak."""
    n = int(EDGE_SECONDS * audio.RATE)
    ends = float(max(np.max(np.abs(x[0])), np.max(np.abs(x[-1]))))
    edge = max(np.max(np.abs(x[:n])), np.max(np.abs(x[-n:])))
    return ends, audio.peak_db(x) - audio.db(edge)


def check_sound(c, path, song_loudness):
    name = os.path.basename(path)
    if not c.ok(os.path.isfile(path), '%s is there' % path):
        return
    info = audio.ogginfo(path)
    x = audio.decode_ogg(path)
    seconds = len(x) / audio.RATE
    under = song_loudness - loud_rms_db(x)
    peak = audio.peak_db(x)
    dc = float(np.max(np.abs(x.mean(axis=0))))
    ends, under_peak = edges(x)
    c.ok(info['streams'] == 1 and info['channels'] in (1, 2) and info['rate'] == audio.RATE,
         '%-11s %d stream, %s ch, %s Hz' % (name, info['streams'], info['channels'],
                                           info['rate']))
    c.ok(MIN_SECONDS <= seconds <= MAX_SECONDS, '%-11s length %.2f s' % (name, seconds))
    c.ok(peak < MAX_PEAK_DB, '%-11s peak %.1f dBFS (below %g)' % (name, peak, MAX_PEAK_DB))
    c.ok(MIN_UNDER_SONG <= under <= MAX_UNDER_SONG,
         '%-11s %.1f dB under the song (%g to %g)' % (name, under, MIN_UNDER_SONG,
                                                     MAX_UNDER_SONG))
    c.ok(dc < MAX_DC, '%-11s DC offset %.4f (below %g)' % (name, dc, MAX_DC))
    c.ok(ends < MAX_EDGE_SAMPLE and under_peak >= MIN_EDGE_UNDER,
         '%-11s no click: first/last sample %.4f (below %g), first/last ms %.1f dB under the '
         'peak (at least %g)' % (name, ends, MAX_EDGE_SAMPLE, under_peak, MIN_EDGE_UNDER))


class Checker:
    def __init__(self):
        self.failures = 0

    def ok(self, condition, text):
        print('%s %s' % ('ok  ' if condition else 'FAIL', text))
        if not condition:
            self.failures += 1
        return condition


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--sounds', default=os.path.join(REPO, 'data', 'sounds'))
    ap.add_argument('--names', default=os.path.join(REPO, 'src', 'world', 'SoundEffect.h'))
    ap.add_argument('--skip-missing', action='store_true',
                    help='exit with status 77 when a needed package is missing')
    args = ap.parse_args()
    c = Checker()
    names = sound_names(args.names)
    c.ok(len(names) > 0, '%d sounds named in %s' % (len(names), os.path.relpath(args.names, REPO)))
    song = audio.decode_ogg(os.path.join(args.sounds, 'music.ogg'))
    song_loudness = audio.loudness(song)
    print('     the song: loudness %.1f dB, peak %.1f dBFS' % (song_loudness, audio.peak_db(song)))
    for name in names:
        check_sound(c, os.path.join(args.sounds, name + '.ogg'), song_loudness)
    print('%d failure(s)' % c.failures)
    return 1 if c.failures else 0


if __name__ == '__main__':
    sys.exit(main())
