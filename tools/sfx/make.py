#!/usr/bin/python3
"""Synthesises the game's short sounds and encodes them.

    /usr/bin/python3 tools/sfx/make.py            # data/sounds/<name>.ogg
    /usr/bin/python3 tools/sfx/make.py --out DIR --wav

Every sound is made here from sines, noise and envelopes (numpy only), then
given a soft start and end, freed of any offset, brought to its level under
the song and encoded with oggenc (a fixed serial number, so the same bytes
each time). The names are those of the world's sound list
(src/world/SoundEffect.h); check.py checks that every one has its file.
"""

import argparse
import os
import subprocess
import sys
import tempfile

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(REPO, 'tools', 'music'))

import audio  # noqa: E402

RATE = audio.RATE
QUALITY = 3
SERIAL = 3107
FADE_IN = 0.006    # s: no sound starts on a step
FADE_OUT = 0.03    # s: nor stops on one
# Each sound's loudness (the loud part's RMS, dBFS). The song sits at about -16
# (gated loudness): answers to a deed sit 9 to 13 dB under it, so they are
# heard in the ward's quiet and never cover the music.
LEVELS = {
    'pickup': -27.0, 'use': -27.0, 'throw': -29.0, 'refused': -28.0, 'spotted': -26.0,
    'needle': -27.0, 'death': -26.0, 'tv-on': -28.0, 'doors': -27.0, 'done': -26.0,
}
rng = np.random.default_rng(3107)


def t_axis(seconds):
    return np.arange(int(seconds * RATE)) / RATE


def env_ad(t, attack, decay):
    """A quick rise, then an exponential fall with time constant decay."""
    return np.minimum(t / max(attack, 1e-6), 1.0) * np.exp(-np.maximum(t - attack, 0) / decay)


def tone(freq, seconds, decay, partials=((1, 1.0),), attack=0.004, start=0.0, total=None):
    """A struck tone: partials (multiple of freq, level), each falling a
    little faster the higher it is. freq may be an array (a glide)."""
    total = total or seconds + start
    t = t_axis(total)
    out = np.zeros_like(t)
    s = int(start * RATE)
    tt = t[:len(t) - s]
    f = np.broadcast_to(freq, tt.shape) if np.ndim(freq) else np.full(tt.shape, float(freq))
    phase = 2 * np.pi * np.cumsum(f) / RATE
    for mult, level in partials:
        out[s:] += level * np.sin(mult * phase) * env_ad(tt, attack, decay / (0.6 + 0.4 * mult))
    return out


def lowpass(x, cutoff):
    """One-pole low-pass, run forwards and backwards (no phase shift)."""
    a = np.exp(-2 * np.pi * cutoff / RATE)
    for _ in range(2):
        y = np.empty_like(x)
        acc = 0.0
        for i, v in enumerate(x.tolist()):
            acc = (1 - a) * v + a * acc
            y[i] = acc
        x = y[::-1]
    return x


def bandnoise(seconds, lo, hi):
    """Noise between lo and hi Hz (shaped in the frequency domain)."""
    n = int(seconds * RATE)
    spectrum = np.fft.rfft(rng.standard_normal(n))
    freqs = np.fft.rfftfreq(n, 1.0 / RATE)
    spectrum[(freqs < lo) | (freqs > hi)] = 0
    x = np.fft.irfft(spectrum, n)
    return x / np.max(np.abs(x))


def sweepnoise(seconds, f0, f1, width=0.35):
    """Noise through a band that slides from f0 to f1 (a breath, a swing)."""
    n = int(seconds * RATE)
    block = 512
    out = np.zeros(n + block)
    window = np.hanning(2 * block)
    for k, a in enumerate(range(0, n, block)):
        centre = f0 * (f1 / f0) ** (a / n)
        piece = bandnoise(2 * block / RATE, centre * (1 - width), centre * (1 + width))
        seg = piece * window
        end = min(len(out), a + 2 * block)
        out[a:end] += seg[:end - a]
    return out[:n]


# ---- the sounds ------------------------------------------------------------

def pickup():
    # two soft wooden notes going up: into the pocket
    partials = ((1, 1.0), (2.01, 0.25), (3.9, 0.08))
    x = tone(660, 0.3, 0.08, partials, total=0.45)
    x += 0.9 * tone(990, 0.3, 0.1, partials, start=0.075, total=0.45)
    return x


def use():
    # a muffled knock and a low tone that settles
    t = t_axis(0.5)
    knock = bandnoise(0.5, 120, 900) * env_ad(t, 0.002, 0.025)
    body = tone(196, 0.5, 0.12, ((1, 1.0), (2, 0.3)), total=0.5)
    return 0.8 * knock + body


def throw():
    # a swish of air that rises and falls away
    x = sweepnoise(0.42, 500, 2600)
    t = t_axis(0.42)
    shape = np.sin(np.pi * np.minimum(t / 0.42, 1.0)) ** 2
    return x * shape


def refused():
    # two dull notes, the second a half step down: "no"
    partials = ((1, 1.0), (3, 0.18), (5, 0.05))
    x = tone(233, 0.22, 0.09, partials, total=0.5)
    x += tone(220, 0.3, 0.12, partials, start=0.16, total=0.5)
    return lowpass(x, 1800)


def spotted():
    # a glassy bell, slightly out of tune with itself: the "!" over a head
    partials = ((1, 1.0), (2.76, 0.45), (5.4, 0.2), (8.93, 0.08))
    x = tone(1175, 0.7, 0.22, partials, attack=0.003, total=0.75)
    x += 0.6 * tone(1245, 0.7, 0.18, ((1, 1.0), (2.76, 0.3)), attack=0.003, start=0.045,
                    total=0.75)
    return x


def needle():
    # a sting, then everything slides down and slows
    t = t_axis(1.3)
    freq = 880 * 2 ** (-1.0 * (t / 1.3) ** 0.7)
    wobble = 1 + 0.012 * np.sin(2 * np.pi * (6 - 4 * t / 1.3) * t)
    x = tone(freq * wobble, 1.3, 0.6, ((1, 1.0), (2, 0.2)), attack=0.01, total=1.3)
    sting = bandnoise(1.3, 3000, 7000) * env_ad(t, 0.003, 0.03)
    air = bandnoise(1.3, 200, 1200) * env_ad(t, 0.2, 0.5) * 0.25
    return x + 0.3 * sting + air


def death():
    # a low hollow fall and a soft thud under it
    t = t_axis(1.4)
    freq = 196 * 2 ** (-0.7 * t / 1.4)
    x = tone(freq, 1.4, 0.5, ((1, 1.0), (1.5, 0.35), (2, 0.25)), attack=0.02, total=1.4)
    thud = lowpass(bandnoise(1.4, 40, 400), 300) * env_ad(t, 0.004, 0.08)
    thud /= np.max(np.abs(thud))
    return x + 0.7 * thud


def tv_on():
    # the set comes on: static that settles into a faint hum and whine
    t = t_axis(0.8)
    static = bandnoise(0.8, 800, 9000) * env_ad(t, 0.004, 0.12)
    hum = (np.sin(2 * np.pi * 100 * t) + 0.4 * np.sin(2 * np.pi * 300 * t)) * \
        np.minimum(t / 0.05, 1.0) * np.clip((0.8 - t) / 0.35, 0, 1) * 0.35
    whine = 0.05 * np.sin(2 * np.pi * 7800 * t) * np.minimum(t / 0.1, 1.0)
    return static + hum + whine


def doors():
    # the big doors: a creak that drags, then a heavy low boom
    t = t_axis(1.2)
    creak_f = 310 + 90 * np.sin(2 * np.pi * 1.3 * t) + 40 * rng.standard_normal(len(t)).cumsum() / \
        np.sqrt(len(t))
    saw = 2 * ((np.cumsum(creak_f) / RATE) % 1.0) - 1
    creak = lowpass(saw, 1400) * np.clip(np.sin(np.pi * t / 0.8), 0, None) * (t < 0.8)
    boom_t = np.maximum(t - 0.78, 0)
    boom = (np.sin(2 * np.pi * 55 * boom_t) + 0.5 * np.sin(2 * np.pi * 82 * boom_t)) * \
        env_ad(boom_t, 0.006, 0.16) * (t >= 0.78)
    return 0.5 * creak / np.max(np.abs(creak)) + boom


def done():
    # a warm chime going up the ward's own F major: something changed for good
    partials = ((1, 1.0), (2, 0.3), (3, 0.1), (4.2, 0.05))
    x = np.zeros(int(1.2 * RATE))
    for k, f in enumerate((349.2, 440.0, 523.3, 698.5)):
        x += (1.0 - 0.1 * k) * tone(f, 1.0, 0.35, partials, start=0.09 * k, total=1.2)
    return x


SOUNDS = {
    'pickup': pickup, 'use': use, 'throw': throw, 'refused': refused, 'spotted': spotted,
    'needle': needle, 'death': death, 'tv-on': tv_on, 'doors': doors, 'done': done,
}


# ---- finishing ---------------------------------------------------------------

def loud_rms_db(x):
    """The RMS of the part that is heard: 10 ms blocks within 30 dB of the
    loudest."""
    block = int(0.01 * RATE)
    n = len(x) // block
    ms = np.mean(np.square(x[:n * block]).reshape(n, block), axis=1)
    ms = ms[ms > ms.max() / 1000]
    return 10 * np.log10(np.mean(ms))


def finish(x, level_db):
    """Offset removed, soft ends, a quiet tail trimmed, brought to level."""
    x = x - np.mean(x)
    # cut where the sound has fallen 60 dB under its peak, then fade
    peak = np.max(np.abs(x))
    above = np.nonzero(np.abs(x) > peak * 1e-3)[0]
    x = x[:above[-1] + int(FADE_OUT * RATE)] if len(above) else x
    n_in, n_out = int(FADE_IN * RATE), int(FADE_OUT * RATE)
    x = x.copy()
    x[:n_in] *= np.sin(np.linspace(0, np.pi / 2, n_in)) ** 2
    x[-n_out:] *= np.cos(np.linspace(0, np.pi / 2, n_out)) ** 2
    x -= np.mean(x) * np.hanning(len(x)) / np.mean(np.hanning(len(x)))
    x *= 10 ** ((level_db - loud_rms_db(x)) / 20)
    return x


def encode(samples, path, title, work):
    wav = os.path.join(work, 'sound.wav')
    audio.write_wav16(wav, samples[:, None])
    subprocess.run(['oggenc', '-Q', '-q', str(QUALITY), '-s', str(SERIAL), '-t', title,
                    '-a', "Quorlin's War", '-o', path, wav], check=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--out', default=os.path.join(REPO, 'data', 'sounds'))
    ap.add_argument('--wav', action='store_true', help='also keep each as a WAV file')
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix='sfx-') as work:
        for name, make in SOUNDS.items():
            x = finish(make(), LEVELS[name])
            path = os.path.join(args.out, name + '.ogg')
            encode(x, path, name, work)
            if args.wav:
                audio.write_wav16(os.path.join(args.out, name + '.wav'), x[:, None])
            print('%-8s %.2f s  peak %6.1f dBFS  level %6.1f dB  %5d bytes'
                  % (name, len(x) / RATE, audio.peak_db(x), loud_rms_db(x), os.path.getsize(path)))


if __name__ == '__main__':
    main()
