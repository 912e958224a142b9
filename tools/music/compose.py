#!/usr/bin/python3
"""Composes, renders and encodes the game's song and writes its cue file.

    /usr/bin/python3 tools/music/compose.py                 # the song
    /usr/bin/python3 tools/music/compose.py --fixtures tests/fixtures/sounds

Writes data/sounds/music.ogg and data/sounds/times.txt (or into --out), and
with --fixtures also the two small test songs short.ogg (5 s, stereo) and
mono.ogg (1 s, one channel). Needs fluidsynth, fluid-soundfont-gm,
vorbis-tools and python3-numpy.

The game's player adds its own 5 seconds of silence before the song and
starts its cue clock at 0.75 s, so a cue written for T fires at song position
T - 5: each cue is written as its bar line's position plus 5.

It renders from a copy of the soundfont whose notes all fade in and out over
at least 10 ms (soundfont.py), so that no note starts or stops on a step.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import audio  # noqa: E402
import score  # noqa: E402
import soundfont  # noqa: E402

REPO = os.path.dirname(os.path.dirname(HERE))
SOUNDFONT = '/usr/share/sounds/sf2/FluidR3_GM.sf2'
CUE_OFFSET = 5.0          # the player's start delay
PEAK_TARGET_DB = -1.6     # the mix; the decoded file must stay below -1 dBFS
PEAK_LIMIT_DB = -1.05
QUALITY = 3               # oggenc quality for the song
FIXTURE_QUALITY = 0
SERIAL = 1979             # a fixed stream serial number keeps the bytes stable
LOUDNESS_DB = -16.0       # gated loudness of the whole song before limiting
HIGHPASS_HZ = 20.0        # below the lowest note (D1, 37 Hz) with room to spare
DRUM_GAIN = 1.5
DRUM_BALANCE = (1.0, 0.72)  # left, right: the beat leans left, where the sway listens
# Every note fades in and out over at least this long (the soundfont's own
# envelopes are kept where they are longer): without it most voices start and
# stop within one of fluidsynth's 64-frame blocks, a step heard as a click.
NOTE_ATTACK = 0.010
NOTE_RELEASE = 0.010

FLUID_SETTINGS = [
    '-o', 'synth.cpu-cores=1',
    '-o', 'synth.polyphony=512',
    '-o', 'synth.reverb.room-size=0.72',
    '-o', 'synth.reverb.damp=0.35',
    '-o', 'synth.reverb.width=0.9',
    '-o', 'synth.reverb.level=0.75',
    '-o', 'synth.chorus.level=1.2',
    '-o', 'synth.chorus.depth=6',
]


def soft_soundfont(work):
    """The soundfont with every note's attack and release at least
    NOTE_ATTACK and NOTE_RELEASE, written into the work folder."""
    path = os.path.join(work, 'soft-edges.sf2')
    attacks, releases, zones = soundfont.soft_edges(SOUNDFONT, path, NOTE_ATTACK, NOTE_RELEASE)
    print('soundfont: %d of %d zones fade in over %g ms, %d fade out over %g ms'
          % (attacks, zones, NOTE_ATTACK * 1000, releases, NOTE_RELEASE * 1000))
    return path


def render(mid, wav, font):
    subprocess.run(['fluidsynth', '-n', '-i', '-q', '-R', '1', '-C', '1',
                    '-r', str(audio.RATE), '-g', '0.5', '-T', 'wav', '-O', 'float']
                   + FLUID_SETTINGS + ['-F', wav, font, mid],
                   check=True, stdout=subprocess.DEVNULL)
    return audio.read_wav(wav)


def fit(samples, frames):
    if len(samples) >= frames:
        return samples[:frames]
    return np.vstack([samples, np.zeros((frames - len(samples), samples.shape[1]))])


def fade(samples, seconds_in, seconds_out):
    out = samples.copy()
    n_in, n_out = int(seconds_in * audio.RATE), int(seconds_out * audio.RATE)
    if n_in:
        out[:n_in] *= np.linspace(0, 1, n_in)[:, None]
    if n_out:
        out[-n_out:] *= np.linspace(1, 0, n_out)[:, None]
    return out


def section_bounds(frames):
    starts = [int(round(first * score.BAR_SECONDS * audio.RATE))
              for _t, _k, first, _n, _c in score.SECTIONS]
    return list(zip(starts, starts[1:] + [frames]))


def master(mix):
    """Trims each section to its level in score.LEVELS, brings the whole to
    the loudness target, then limits the peaks and normalises."""
    bounds = section_bounds(len(mix))
    wanted = [score.LEVELS[kind] for _t, kind, _f, _n, _c in score.SECTIONS]
    trims = [w - audio.rms_db(mix[a:b]) for (a, b), w in zip(bounds, wanted)]
    trims = [float(np.clip(t - max(trims), -12, 0)) for t in trims]
    mix = audio.apply_section_gains(mix, bounds, trims)
    mix *= 10 ** ((LOUDNESS_DB - audio.loudness(mix)) / 20)
    mix, reduction = audio.limit(mix, PEAK_TARGET_DB)
    mix *= 10 ** (PEAK_TARGET_DB / 20) / np.max(np.abs(mix))
    print('section trims (dB): %s; limiter down to %.1f dB'
          % (' '.join('%+.1f' % t for t in trims), reduction))
    return mix


def encode(wav, ogg, quality, title):
    subprocess.run(['oggenc', '-Q', '-q', str(quality), '-s', str(SERIAL),
                    '-t', title, '-a', "Quorlin's War", '-o', ogg, wav], check=True)


def encode_checked(samples, ogg, quality, title, work):
    """Encodes; lowers the gain and encodes again while the decoded file
    peaks above the limit (a lossy encoder's ringing adds a little)."""
    gain = 1.0
    for _attempt in range(4):
        wav = os.path.join(work, 'enc.wav')
        audio.write_wav16(wav, samples * gain)
        encode(wav, ogg, quality, title)
        peak = audio.peak_db(audio.decode_ogg(ogg))
        if peak <= PEAK_LIMIT_DB:
            return peak
        gain *= 10 ** ((PEAK_LIMIT_DB - 0.15 - peak) / 20)
    raise SystemExit('compose: %s still peaks at %.2f dBFS' % (ogg, peak))


def write_times(path):
    with open(path, 'w', newline='\n') as f:
        for seconds, name in score.cues():
            f.write('%.1f\n%s\n' % (seconds + CUE_OFFSET, name))


def mmss(seconds):
    return '%d:%04.1f' % (seconds // 60, seconds % 60)


def report(mix, ogg_path, peak):
    frames = len(mix)
    print('sections (bar: song time -> cue written)')
    for title, _kind, first, count, cue in score.SECTIONS:
        t0 = first * score.BAR_SECONDS
        t1 = (first + count) * score.BAR_SECONDS
        seg = mix[int(t0 * audio.RATE):int(t1 * audio.RATE)]
        env = audio.envelope(seg[:, 0])
        cue_text = '%-8s %6.1f' % (cue, t0 + CUE_OFFSET) if cue else '%-8s %6s' % ('-', '')
        print('  bar %3d  %s-%s  %s  %-34s rms %6.1f dB  sway %.2f..%.2f'
              % (first, mmss(t0), mmss(t1), cue_text, title, audio.rms_db(seg),
                 np.percentile(env, 10), np.percentile(env, 90)))
    end = score.END_BAR * score.BAR_SECONDS
    print('  bar %3d  %s        End      %6.1f' % (score.END_BAR, mmss(end), end + CUE_OFFSET))
    print('length %.2f s (%s), %d frames' % (frames / audio.RATE, mmss(frames / audio.RATE), frames))
    print('peak %.2f dBFS (decoded), rms %.1f dB, loudness %.1f dB (gated, unweighted: about LUFS)'
          % (peak, audio.rms_db(mix), audio.loudness(mix)))
    print('file %s: %d bytes (%.2f MB)' % (os.path.relpath(ogg_path, REPO),
                                          os.path.getsize(ogg_path),
                                          os.path.getsize(ogg_path) / 1e6))


def make_fixtures(mix, directory, work):
    os.makedirs(directory, exist_ok=True)
    # five seconds of the loudest future stretch (drums, all voices)
    t0 = int(116 * score.BAR_SECONDS * audio.RATE)
    short = fade(mix[t0:t0 + 5 * audio.RATE], 0.005, 0.05)
    short *= 10 ** (-3 / 20) / np.max(np.abs(short))
    path = os.path.join(directory, 'short.ogg')
    encode_checked(short, path, FIXTURE_QUALITY, 'short test song', work)
    # one second of the tea break, folded to one channel
    t0 = int(50 * score.BAR_SECONDS * audio.RATE)
    mono = fade(mix[t0:t0 + audio.RATE].mean(axis=1, keepdims=True), 0.005, 0.05)
    mono *= 10 ** (-3 / 20) / np.max(np.abs(mono))
    path2 = os.path.join(directory, 'mono.ogg')
    encode_checked(mono, path2, FIXTURE_QUALITY, 'mono test song', work)
    for p in (path, path2):
        print('fixture %s: %d bytes' % (os.path.relpath(p, REPO), os.path.getsize(p)))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--out', default=os.path.join(REPO, 'data', 'sounds'),
                    help='folder for music.ogg and times.txt')
    ap.add_argument('--fixtures', metavar='DIR',
                    help='also write short.ogg and mono.ogg here')
    ap.add_argument('--quality', type=float, default=QUALITY, help='oggenc quality')
    ap.add_argument('--keep', metavar='DIR', help='keep the MIDI and WAV files here')
    args = ap.parse_args()

    work = args.keep or tempfile.mkdtemp(prefix='song-')
    os.makedirs(work, exist_ok=True)
    os.makedirs(args.out, exist_ok=True)
    try:
        song = score.Song().build()
        frames = int(round(score.TOTAL_SECONDS * audio.RATE))
        stems = {}
        font = soft_soundfont(work)
        for which in ('band', 'drums'):
            mid = os.path.join(work, which + '.mid')
            song.write(mid, which)
            print('rendering %s ...' % which, flush=True)
            stems[which] = fit(render(mid, os.path.join(work, which + '.wav'), font), frames)
        song.write(os.path.join(work, 'song.mid'), 'all')
        mix = stems['band'] + stems['drums'] * DRUM_GAIN * np.array(DRUM_BALANCE)
        # the soundfont's ward voices sit above zero: a high-pass at 20 Hz
        # takes the offset out before the levels are set
        mix = master(fade(audio.highpass(mix, HIGHPASS_HZ), 0.0, 1.0))
        ogg = os.path.join(args.out, 'music.ogg')
        peak = encode_checked(mix, ogg, args.quality, 'The Ward Clock', work)
        write_times(os.path.join(args.out, 'times.txt'))
        report(audio.decode_ogg(ogg), ogg, peak)
        if args.fixtures:
            make_fixtures(mix, args.fixtures, work)
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
