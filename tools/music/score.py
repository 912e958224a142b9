"""The score of the game's one song, "The Ward Clock".

The song is the game's clock: its sections open and close the visits to the
ward, so the section table below is also the source of the cue file. Bars are
4/4 at 96 beats per minute, 2.5 seconds each, so every 5-second step of the
story's timeline falls on a bar line.

Two worlds, two sounds:
- the future (D minor, a Phrygian E-flat in the loop): strings, a harp
  ostinato in groups of three against the 4/4 bar, a low bass, a lament
  theme on English horn / horns / brass; the drum kit and timpani only from
  the first "Drums" cue on;
- the ward (F major drifting to D-flat, Lydian sharp-elevens): a breathing
  warm pad, a detuned electric piano, fretless bass, a sine "heart monitor"
  beeping at half the tempo (a drugged pulse) that races in the last four
  bars before each glitch; the lead is a Hawaiian slide guitar with pitch
  bends in the "Slide" visits and a choir in the "Vocals" visits;
- the tea break: pizzicato, celesta, clarinet and a wood-block clock in plain
  F major, a little too cheerful.

Everything is deterministic: the only randomness (velocity humanising) comes
from a fixed seed.
"""

import math
import random

import midi

BPM = 96
BEATS_PER_BAR = 4
BAR_SECONDS = BEATS_PER_BAR * 60.0 / BPM  # 2.5

# ---- the form --------------------------------------------------------------
# (title, kind, first bar, number of bars, cue fired where the section starts)
SECTIONS = [
    ('future: title and veil', 'title', 0, 12, None),
    ('ward 1: slide guitar', 'slide', 12, 20, 'Slide'),
    ('future: the funeral', 'drums', 32, 8, 'Drums'),
    ('ward 2: choir', 'vocals', 40, 10, 'Vocals'),
    ('ward 2: tea break', 'tea', 50, 8, 'TeaBreak'),
    ('ward 2: choir returns', 'vocals_end', 58, 2, None),
    ('future: bloodstains', 'drums', 60, 8, 'Drums'),
    ('ward 3: slide guitar', 'slide', 68, 20, 'Slide'),
    ('future: soldiers', 'drums', 88, 8, 'Drums'),
    ('ward 4: choir', 'vocals', 96, 20, 'Vocals'),
    ('future: more blood', 'drums', 116, 8, 'Drums'),
    ('ward 5: slide guitar and voices', 'slide', 124, 20, 'Slide'),
    ('future: last look and ending', 'finale', 144, 12, 'Drums'),
]
# How loud each kind of section sits in the mix, in dB against the loudest
# (the mastering step trims each section's RMS to this).
LEVELS = {'title': -4.0, 'slide': -2.5, 'vocals': -2.5, 'tea': -4.5,
          'vocals_end': -2.0, 'drums': 0.0, 'finale': 0.5}
END_BAR = 156          # the "End" cue: the bar line after the final chord
TOTAL_BARS = 158.4     # the file runs on through the reverb tail (396 s)
TOTAL_SECONDS = TOTAL_BARS * BAR_SECONDS


def cues():
    """(song position in seconds, cue name) for every cue, in order."""
    out = [(bar * BAR_SECONDS, cue) for _t, _k, bar, _n, cue in SECTIONS if cue]
    out.append((END_BAR * BAR_SECONDS, 'End'))
    return out


# ---- pitches and chords ----------------------------------------------------

_STEPS = {'C': 0, 'D': 2, 'E': 4, 'F': 5, 'G': 7, 'A': 9, 'B': 11}


def p(name):
    """'C#5' -> 73 (C4 = 60)."""
    letter, rest = name[0], name[1:]
    value = _STEPS[letter]
    while rest and rest[0] in '#b':
        value += 1 if rest[0] == '#' else -1
        rest = rest[1:]
    return value + 12 * (int(rest) + 1)


def ps(names):
    return [p(n) for n in names.split()]


class Chord:
    def __init__(self, name, bass, pad, cell=None):
        self.name = name
        self.bass = p(bass)
        self.pad = ps(pad)
        self.cell = ps(cell) if cell else None


CH = {
    # the future
    'Dm9': Chord('Dm9', 'D2', 'D3 A3 E4 F4', 'A4 D5 E5'),
    'Eb/D': Chord('Eb/D', 'D2', 'Eb3 Bb3 D4 G4', 'Bb4 D5 Eb5'),
    'Bb/D': Chord('Bb/D', 'D2', 'D3 Bb3 D4 F4', 'Bb4 D5 F5'),
    'A7/C#': Chord('A7/C#', 'C#2', 'E3 G3 C#4 E4', 'A4 C#5 E5'),
    # the ward
    'Fmaj9': Chord('Fmaj9', 'F2', 'F3 A3 E4 G4 C5'),
    'Dbmaj7#11': Chord('Dbmaj7#11', 'Db2', 'F3 Ab3 C4 G4'),
    'Gm9': Chord('Gm9', 'G2', 'F3 Bb3 D4 A4'),
    'Asus4': Chord('Asus4', 'A2', 'E3 A3 D4 G4'),
    'A7': Chord('A7', 'A2', 'E3 G3 C#4 E4'),
    'A7b9': Chord('A7b9', 'A2', 'E3 G3 C#4 Bb4'),
    # the tea break
    'F': Chord('F', 'F2', 'F3 A3 C4'),
    'Dm': Chord('Dm', 'D2', 'D3 F3 A3'),
    'Gm7': Chord('Gm7', 'G2', 'F3 Bb3 D4'),
    'C7': Chord('C7', 'C2', 'E3 Bb3 C4'),
}

# The ward's figure on each visit: electric piano (beat, which of the
# chord's top three tones, octave, velocity), fretless bass (beat, length,
# steps above the root, velocity), the pad's transposition, the monitor's
# pitch and the beats it sounds on while it is not racing. The first visit is
# drowsy and warm; then the piano syncopates, sinks an octave, thins out and
# the monitor drifts flat and stumbles.
WARD_FIGURES = {
    1: {'ep': [(0, 0, 1, 62), (1.5, 1, 1, 62), (2.5, 2, 1, 62)],
        'bass': [(0, 2.9, 0, 84), (3, 0.9, 7, 70)],
        'pad': 0, 'beep': 'A5', 'monitor': (0, 2)},
    2: {'ep': [(0, 2, 1, 60), (1, 1, 1, 56), (2.5, 0, 1, 60), (3.5, 1, 1, 50)],
        'bass': [(0, 1.9, 0, 84), (2, 0.9, 12, 66), (3, 0.9, 7, 70)],
        'pad': 0, 'beep': 'A5', 'monitor': (0, 2)},
    3: {'ep': [(0.5, 0, 0, 64), (1.5, 2, 0, 58), (3, 1, 0, 60)],
        'bass': [(0, 3.4, 0, 88), (3.5, 0.4, -1, 64)],
        'pad': -12, 'beep': 'Ab5', 'monitor': (0, 2.5)},
    4: {'ep': [(0, 0, 0, 66), (0.25, 2, 0, 50), (2.75, 1, 0, 58)],
        'bass': [(0, 1.4, 0, 90), (1.5, 2.4, 0, 76)],
        'pad': -12, 'beep': 'G#5', 'monitor': (0, 1.5, 2)},
    5: {'ep': [(0, 2, 1, 54), (2, 1, 0, 48)],
        'bass': [(0, 3.9, 0, 80)],
        'pad': 0, 'beep': 'G5', 'monitor': (0,)},
}
# How the sections join: a pad rings JOIN_TAIL beats past a section's last
# bar line while its expression falls to nothing, and the next world's pad
# swells in over the JOIN_LEAD beats before it, so no section stops or
# starts dead on the bar line, while every downbeat (and its cue) stays
# where it is.
JOIN_TAIL = 1.0
JOIN_LEAD = 1.0

FUTURE_LOOP = ['Dm9', 'Eb/D', 'Bb/D', 'A7/C#']
WARD_LOOP = ['Fmaj9', 'Fmaj9', 'Dbmaj7#11', 'Dbmaj7#11', 'Gm9', 'Gm9', 'Asus4', 'A7']
WARD_TURN = ['Gm9', 'Gm9', 'Asus4', 'A7b9']
TEA_LOOP = ['F', 'Dm', 'Gm7', 'C7']


def harmony():
    """One chord name per bar for the whole song."""
    bars = []
    for _title, kind, first, count, _cue in SECTIONS:
        if kind in ('title', 'drums'):
            plan = [FUTURE_LOOP[i % 4] for i in range(count)]
        elif kind == 'finale':
            plan = [FUTURE_LOOP[i % 4] for i in range(8)] + ['Dm9'] * 4
        elif kind == 'slide' or (kind == 'vocals' and count == 20):
            plan = WARD_LOOP + WARD_LOOP + WARD_TURN
        elif kind == 'vocals':          # ward 2 before the tea break
            plan = WARD_LOOP + ['Fmaj9', 'Fmaj9']
        elif kind == 'tea':
            plan = TEA_LOOP + TEA_LOOP
        elif kind == 'vocals_end':
            plan = ['Gm9', 'A7b9']
        assert len(plan) == count and len(bars) == first, (kind, first)
        bars += plan
    return [CH[name] for name in bars]


# ---- melodies --------------------------------------------------------------
# Whitespace-separated notes "PITCH:BEATS"; "r:BEATS" is a rest; a leading
# "~" glides into the note from the one before (slide guitar) or ties it
# legato (voices); "|" marks a bar line and is checked.

LAMENT_1 = 'A4:1 D5:1 E5:1 F5:1 | G5:2 F5:1 Eb5:1 | D5:3 F5:1 | E5:2 C#5:2'
LAMENT_2 = 'F5:1.5 E5:0.5 D5:1 A4:1 | Bb4:2 G4:1 Bb4:1 | D5:2 F5:1 D5:1 | C#5:4'

SLIDE_A = ('C5:3 ~A4:1 | ~G4:3 r:1 | Ab4:2 ~G4:1 ~F4:1 | ~Ab4:3 r:1 |'
           'Bb4:1.5 ~A4:0.5 ~Bb4:1 D5:1 | ~F5:3 r:1 | E5:1 ~D5:2 ~E5:1 | ~C#5:3 r:1 |'
           'A5:2 ~G5:1 ~E5:1 | ~F5:2 C5:2 | Ab5:2 ~G5:1 ~F5:1 | ~C5:3 r:1 |'
           'D5:1 ~F5:1 ~G5:2 | ~A5:2 ~G5:1 ~F5:1 | ~E5:2 D5:2 | ~E5:2 ~C#5:2 |'
           'r:2 Bb4:1 ~A4:1 | ~G4:2 ~Bb4:1 ~D5:1 | ~E5:3 ~D5:1 | ~C#5:2 ~Bb4:1 ~A4:1')

SLIDE_B = ('E5:1 ~F5:1 ~E5:1 C5:1 | ~A4:3 r:1 | F4:1 Ab4:1 C5:1 ~Db5:1 | ~C5:2 ~Ab4:2 |'
           'G4:2 ~A4:1 ~Bb4:1 | ~D5:2 ~C5:1 ~Bb4:1 | ~A4:2 D5:2 | ~C#5:2 r:2 |'
           'G5:2 ~A5:1 ~G5:1 | ~E5:2 ~F5:1 ~E5:1 | ~C5:2 Ab4:1 ~G4:1 | ~F4:3 r:1 |'
           'Bb4:1 D5:1 ~F5:2 | ~G5:1 ~F5:1 ~D5:2 | E5:1 ~D5:1 ~E5:2 | ~G5:2 ~E5:2 |'
           '~D5:4 | r:1 Bb4:1 ~A4:1 ~G4:1 | ~A4:4 | ~Bb4:2 ~A4:2')

# The last visit: quieter, longer notes, the lament's shape in the ward's keys.
SLIDE_C = ('A4:1 ~C5:3 | ~E5:4 | r:1 F5:1 ~Eb5:1 ~C5:1 | ~Ab4:4 |'
           'r:2 G4:1 ~Bb4:1 | ~D5:2 ~C5:1 ~D5:1 | ~E5:2 ~D5:2 | ~C#5:4 |'
           'A5:2 ~G5:1 ~E5:1 | ~F5:2 C5:2 | Ab5:2 ~G5:1 ~F5:1 | ~C5:3 r:1 |'
           'D5:1 ~F5:1 ~G5:2 | ~A5:2 ~G5:1 ~F5:1 | ~E5:2 D5:2 | ~E5:2 ~C#5:2 |'
           '~D5:4 | r:1 Bb4:1 ~A4:1 ~G4:1 | ~A4:4 | ~Bb4:2 ~A4:2')

CHOIR_A = ('A4:4 | G4:2 ~C5:2 | C5:3 Ab4:1 | G4:4 | Bb4:2 A4:1 G4:1 | D5:4 | E5:2 D5:2 |'
           'C#5:4 | C5:2 A4:2 | G4:4')
CHOIR_A_END = 'D5:2 Bb4:2 | C#5:2 Bb4:2'
CHOIR_B = ('C5:2 A4:2 | E5:4 | F5:2 C5:2 | Ab4:4 | G4:2 Bb4:2 | A4:4 | D5:3 E5:1 | C#5:4 |'
           'A4:1 C5:1 E5:2 | G5:2 E5:2 | F5:4 | C5:4 | D5:2 F5:2 | G5:4 | E5:2 D5:2 |'
           'E5:2 C#5:2 | Bb4:4 | D5:4 | D5:2 E5:2 | C#5:2 Bb4:2')

TEA_TUNE = ('C6:0.5 A5:0.5 F5:0.5 A5:0.5 C6:1 r:1 | D6:0.5 A5:0.5 F5:0.5 A5:0.5 D6:1 r:1 |'
            'Bb5:0.5 G5:0.5 D5:0.5 G5:0.5 Bb5:0.5 A5:0.5 G5:1 |'
            'E5:0.5 G5:0.5 Bb5:0.5 C6:0.5 E6:1 r:1 |'
            'F6:1 E6:0.5 D6:0.5 C6:1 A5:1 | D6:1 C6:0.5 Bb5:0.5 A5:2 |'
            'G5:0.5 A5:0.5 Bb5:0.5 D6:0.5 C6:1 Bb5:1 | A5:0.5 G5:0.5 E5:0.5 G5:0.5 C6:1 r:1')
TEA_CLARINET = ('r:4 | r:4 | r:4 | r:2 E4:1 G4:1 | A4:2 r:1 C5:1 | F4:3 r:1 |'
                'Bb4:1 A4:1 G4:1 F4:1 | E4:2 C4:2')


def parse_line(text):
    """-> list of (start beat, beats, pitch or None, glide)."""
    out = []
    t = 0.0
    for bar in text.split('|'):
        bar_start = t
        for token in bar.split():
            glide = token.startswith('~')
            name, beats = token.lstrip('~').split(':')
            beats = float(beats)
            out.append((t, beats, None if name == 'r' else p(name), glide))
            t += beats
        if abs((t - bar_start) - BEATS_PER_BAR) > 1e-9:
            raise ValueError('bar of %g beats in %r' % (t - bar_start, bar))
    return out


def slide_zone(pitch):
    """The slide guitar's samples from E-flat 5 up sound about 5 dB louder
    than the rest; this velocity factor evens them out."""
    if 75 <= pitch <= 80:
        return 0.75
    if 81 <= pitch <= 84:
        return 0.85
    return 1.0


# ---- the builder -----------------------------------------------------------

def bar_beat(bar):
    return bar * BEATS_PER_BAR


class Song:
    # name: (channel, program, bank, volume, pan, reverb, chorus)
    CHANNELS = {
        'strings': (0, 48, 0, 92, 72, 90, 20),
        'harp': (1, 46, 0, 100, 34, 70, 0),
        'bass': (2, 43, 0, 100, 64, 40, 0),
        'lament': (3, 69, 0, 96, 80, 80, 10),
        'wardpad': (4, 89, 0, 88, 64, 100, 50),
        'slide': (5, 26, 8, 92, 56, 70, 40),
        'choir': (6, 52, 0, 100, 74, 100, 20),
        'oohs': (7, 53, 0, 80, 50, 100, 20),
        'monitor': (8, 80, 8, 110, 30, 30, 0),
        'drums': (9, 0, 0, 110, 46, 40, 0),
        'timpani': (10, 47, 0, 100, 56, 70, 0),
        'ep': (11, 4, 8, 76, 86, 80, 60),
        'pizz': (12, 45, 0, 96, 50, 50, 0),
        'celesta': (13, 8, 0, 92, 78, 70, 0),
        'clarinet': (14, 71, 0, 86, 64, 60, 0),
        'extra': (15, 115, 0, 80, 36, 40, 0),
    }
    DRUM_TRACKS = ('drums', 'timpani')

    def __init__(self, seed=1979):
        self.rng = random.Random(seed)
        self.tracks = {}
        for name, (ch, prog, bank, vol, pan, rev, cho) in self.CHANNELS.items():
            t = midi.Track(name, ch)
            t.program(0, prog, bank)
            t.cc(0, 7, vol)
            t.cc(0, 10, pan)
            t.cc(0, 91, rev)
            t.cc(0, 93, cho)
            t.cc(0, 11, 100)
            self.tracks[name] = t
        self.tracks['slide'].bend_range(0, 12)
        self.tracks['slide'].bend(0, 0)
        self.chords = harmony()

    def vel(self, v, spread=5):
        return v + self.rng.uniform(-spread, spread)

    def note(self, track, beat, length, pitch, v, spread=5):
        self.tracks[track].note(beat, length, pitch, self.vel(v, spread))

    def ramp(self, track, control, b0, b1, v0, v1, step=0.25):
        """A straight controller ramp from v0 at b0 to v1 at b1."""
        n = max(1, int(round((b1 - b0) / step)))
        for i in range(n + 1):
            self.tracks[track].cc(b0 + (b1 - b0) * i / n, control, v0 + (v1 - v0) * i / n)

    def breathe(self, track, b0, b1, low, high, period=8.0):
        """Slow expression swell, the drugged breathing of the ward's pads."""
        b = b0
        while b <= b1:
            phase = math.sin(2 * math.pi * (b - b0) / period - math.pi / 2)
            self.tracks[track].cc(b, 11, low + (high - low) * (phase + 1) / 2)
            b += 0.25

    # -- lines ------------------------------------------------------------

    def plain_line(self, track, start, text, v, legato=0.95, transpose=0, tail=0.0):
        """tail: the last note rings that many beats past the line's end (a
        join fades it, see fade_out)."""
        notes = parse_line(text)
        for i, (t, beats, pitch, glide) in enumerate(notes):
            if pitch is not None:
                length = beats + 0.15 if glide else beats * legato
                if tail and i == len(notes) - 1:
                    length = beats + tail
                self.note(track, start + t, length, pitch + transpose, v)

    def slide_line(self, start, text, v):
        """The slide guitar: one plucked note glides on through the '~' notes
        by pitch bend (range 12 semitones); plucks scoop up into the pitch;
        held notes grow a slow vibrato."""
        track = self.tracks['slide']
        unit = 8192 / 12.0
        notes = parse_line(text)
        base = None          # pitch of the sounding pluck
        pluck_at = 0.0
        prev = None          # last pitch played (None after a rest)
        events = []          # (start, beats, pitch, pluck, from)
        for t, beats, pitch, glide in notes:
            if pitch is None:
                prev = None
                continue
            from_pitch = prev if (glide and prev is not None) else pitch - 1
            repluck = (not glide or prev is None or abs(pitch - base) > 11
                       or t - pluck_at > 6)
            if repluck:
                base, pluck_at = pitch, t
            events.append((t, beats, pitch, repluck, from_pitch, base))
            prev = pitch
        # note lengths: a pluck sounds until the next pluck or rest
        for i, (t, beats, pitch, pluck, from_pitch, base) in enumerate(events):
            if pluck:
                end = t + beats
                for t2, b2, _p2, pl2, _f2, _b2 in events[i + 1:]:
                    if pl2 or t2 > end + 1e-9:
                        break
                    end = t2 + b2
                strength = (v if from_pitch == pitch - 1 else v * 0.8) * slide_zone(base)
                track.bend(start + t, (from_pitch - base) * unit)
                track.note(start + t, end - t + 0.05, base, self.vel(strength))
                # a volume-pedal swell takes the edge off the pick's attack
                for k, level in enumerate((58, 76, 92, 104, 110)):
                    track.cc(start + t + k * 0.05, 11, level)
            # the glide itself
            glide_beats = min(0.3 if from_pitch == pitch - 1 else 0.45, beats / 2)
            steps = 8
            for s in range(1, steps + 1):
                x = s / steps
                shape = x * x * (3 - 2 * x)
                bend = from_pitch + (pitch - from_pitch) * shape - base
                track.bend(start + t + glide_beats * x, bend * unit)
            # vibrato on the rest of the note
            b = glide_beats + 0.35
            while b < beats - 0.05:
                depth = min(0.3, 0.1 + 0.1 * (b - glide_beats))
                wobble = depth * math.sin(2 * math.pi * 3.2 * (b - glide_beats - 0.35))
                track.bend(start + t + b, (pitch - base + wobble) * unit)
                b += 1 / 24.0
            track.bend(start + t + max(glide_beats, beats - 0.05), (pitch - base) * unit)

    # -- accompaniment ------------------------------------------------------

    def chord_bars(self, first, count):
        return [(bar, self.chords[bar]) for bar in range(first, first + count)]

    def pad(self, track, first, count, v, transpose=0, tie=True, tail=0.0, early=0.0):
        """Sustained chords, re-struck only when the chord changes. The last
        chord may ring tail beats past the final bar line and the first may
        enter early beats before the first one (the joins fade them)."""
        bars = self.chord_bars(first, count)
        i = 0
        while i < len(bars):
            bar, chord = bars[i]
            j = i + 1
            while tie and j < len(bars) and bars[j][1] is chord:
                j += 1
            start = bar_beat(bar) - (early if i == 0 else 0.0)
            end = bar_beat(bars[j - 1][0] + 1) - 0.1 + (tail + 0.1 if j == len(bars) else 0.0)
            for pitch in chord.pad:
                self.note(track, start, end - start, pitch + transpose, v, 3)
            i = j

    def harp_ostinato(self, first, count, v):
        for bar, chord in self.chord_bars(first, count):
            for k in range(8):
                n = bar * 8 + k
                pitch = chord.cell[n % 3]
                accent = 14 if n % 3 == 0 else 0
                accent += 10 if k == 0 else 0
                self.note('harp', bar_beat(bar) + k * 0.5, 0.9, pitch, v + accent, 4)
            self.note('harp', bar_beat(bar), 3.5, chord.bass + 24, v)

    def future_bass(self, first, count, v, pulse, tail=0.0):
        for bar, chord in self.chord_bars(first, count):
            b = bar_beat(bar)
            last = bar == first + count - 1
            if pulse:
                for k in range(8):
                    pitch = chord.bass + (12 if k in (3, 7) else 0)
                    length = 0.5 + tail if last and k == 7 else 0.42
                    self.note('bass', b + k * 0.5, length, pitch, v + (12 if k % 4 == 0 else 0))
            else:
                self.note('bass', b, 3.9 + (tail + 0.1 if last else 0.0), chord.bass, v)

    def ward_bed(self, first, count, pulse='slow', ep=True, v=1.0, visit=1, swell_out=False):
        """Pad, electric piano, fretless bass and the heart monitor, in the
        figure of this visit (WARD_FIGURES): the later the visit, the lower,
        sparser and more out of true."""
        fig = WARD_FIGURES[visit]
        b0, b1 = bar_beat(first), bar_beat(first + count)
        # the pad swells in under the last beat before the bar line and rings
        # a beat past the last one, fading, so the joins overlap
        self.pad('wardpad', first, count, 70 * v, transpose=fig['pad'], tail=JOIN_TAIL,
                 early=JOIN_LEAD)
        self.ramp('wardpad', 11, b0 - JOIN_LEAD, b0, 20, 62, step=0.125)
        if swell_out:
            # breathe in over the last two beats instead of out, into the next section
            self.breathe('wardpad', b0, b1 - 2.25, 62, 108)
            self.ramp('wardpad', 11, b1 - 2, b1, 62, 104, step=0.125)
            self.ramp('wardpad', 11, b1 + 0.125, b1 + JOIN_TAIL, 104, 0, step=0.125)
        else:
            self.breathe('wardpad', b0, b1 - 0.25, 62, 108)
            self.ramp('wardpad', 11, b1, b1 + JOIN_TAIL, 62, 0, step=0.125)
        for bar, chord in self.chord_bars(first, count):
            b = bar_beat(bar)
            for beat, length, step, level in fig['bass']:
                self.note('bass', b + beat, length, chord.bass + step, level * v)
            if ep:
                tones = chord.pad[-3:]
                for beat, tone, octave, level in fig['ep']:
                    self.note('ep', b + beat, 1.4, tones[tone] + 12 * octave, level * v, 6)
        for bar in range(first, first + count):
            b = bar_beat(bar)
            fast = pulse == 'racing' or (pulse == 'slow_then_racing'
                                         and bar >= first + count - 4)
            beats = (0, 1, 2, 3) if fast else fig['monitor']
            for beat in beats:
                self.note('monitor', b + beat, 0.14, p(fig['beep']), 112 if beat == 0 else 98, 2)

    def drums_bar(self, bar, style, fill=False, crash=False):
        b = bar_beat(bar)
        d = lambda step, key, v, s=6: self.note('drums', b + step * 0.25, 0.2, key, v, s)
        if crash:
            d(0, 49, 118)
            d(0, 36, 124)
        if style == 'funeral':
            d(0, 36, 116)
            d(8, 36, 100)
            d(0, 41, 104)
            d(6, 41, 80)
            d(12, 41, 96)
            d(8, 38, 104)
            d(7, 38, 56)
            for s in (0, 4, 8, 12):
                d(s, 42, 54)
        elif style == 'stains':
            for s in (0, 6, 8, 14):
                d(s, 36, 112 if s in (0, 8) else 92)
            for s in (3, 11):
                d(s, 45, 92)
            for s in (6, 14):
                d(s, 41, 96)
            for s in (4, 12):
                d(s, 38, 112)
            for s in range(0, 16, 2):
                d(s, 42, 70 if s % 4 == 0 else 50)
        elif style == 'march':
            for s in (0, 4, 8, 12):
                d(s, 36, 110 if s in (0, 8) else 88)
            pattern = 'X.xxX.x.X.xxX.xx'
            for s, c in enumerate(pattern):
                if c == 'X':
                    d(s, 38, 116)
                elif c == 'x':
                    d(s, 38, 58, 8)
        elif style == 'blood':
            for s in (0, 3, 8, 10):
                d(s, 36, 122 if s in (0, 8) else 100)
            for s in (4, 12):
                d(s, 38, 124)
            for s in range(16):
                d(s, 42, 76 if s % 4 == 0 else (58 if s % 2 == 0 else 40))
            d(14, 46, 70)
        if fill:
            for s, key in zip(range(8, 16), (50, 50, 48, 48, 47, 47, 45, 41)):
                d(s, key, 96 + (s - 8) * 3)

    def timpani(self, first, count, v, roll_first=False):
        for bar, chord in self.chord_bars(first, count):
            b = bar_beat(bar)
            root = p('D2') if chord.bass in (p('D2'),) else p('A1')
            if roll_first and bar == first:
                for k in range(16):
                    self.note('timpani', b - 2 + k * 0.125, 0.12, p('D2'), 40 + k * 5, 3)
            self.note('timpani', b, 1.5, root, v)
            self.note('timpani', b + 3.5, 0.4, root, v - 30)

    # -- sections -----------------------------------------------------------

    def section_title(self, first, count):
        b0, b1 = bar_beat(first), bar_beat(first + count)
        self.pad('strings', first, count, 74, tail=JOIN_TAIL)
        self.ramp('strings', 11, b0, b0 + 16, 30, 100)
        self.future_bass(first, count, 80, pulse=False, tail=JOIN_TAIL / 2)
        self.harp_ostinato(first + 2, count - 2, 58)
        self.ramp('harp', 11, bar_beat(first + 2), bar_beat(first + 6), 70, 104)
        self.tracks['lament'].program(b0, 69)
        self.plain_line('lament', bar_beat(first + 8), LAMENT_1, 82, tail=JOIN_TAIL)
        self.fade_out('lament', b1)
        self.fade_out('strings', b1)

    def section_drums(self, first, count, number):
        b0 = bar_beat(first)
        self.tracks['bass'].program(b0, 33)
        self.pad('strings', first, count, 84, tail=JOIN_TAIL, early=JOIN_LEAD)
        self.ramp('strings', 11, b0 - JOIN_LEAD, b0, 20, 100, step=0.125)
        self.fade_out('strings', bar_beat(first + count))
        self.cymbal_swell(b0)
        self.harp_ostinato(first, count, 66)
        self.future_bass(first, count, 90, pulse=True, tail=JOIN_TAIL / 2)
        style = {1: 'funeral', 2: 'stains', 3: 'march', 4: 'blood'}[number]
        for i in range(count):
            self.drums_bar(first + i, style, fill=(i % 4 == 3 and number >= 2),
                           crash=(i % 4 == 0))
        lead = {1: 60, 2: 69, 3: 61, 4: 60}[number]
        self.tracks['lament'].program(b0, lead)
        self.plain_line('lament', b0, LAMENT_1 + '|' + LAMENT_2, 92 + 4 * number, tail=JOIN_TAIL)
        self.fade_out('lament', bar_beat(first + count))
        if number in (1, 3):
            self.timpani(first, count, 96 + 6 * number, roll_first=(number == 1))
        if number in (2, 4):
            self.tracks['extra'].program(b0, 44)
            self.pad('extra', first, count, 70 + 8 * number, transpose=12)
        if number == 4:
            self.plain_line('choir', b0, LAMENT_2 + '|' + LAMENT_1, 84, transpose=-12)

    def section_ward(self, first, count, lead, number):
        b0 = bar_beat(first)
        self.tracks['bass'].program(b0, 35)
        self.ward_bed(first, count, pulse='slow_then_racing', visit=number)
        if lead == 'slide':
            melody = {1: SLIDE_A, 3: SLIDE_B, 5: SLIDE_C}[number]
            self.slide_line(b0, melody, 100)
            if number == 5:
                self.pad('oohs', first, count, 64, transpose=12, tail=JOIN_TAIL)
                self.breathe('oohs', b0, bar_beat(first + count) - 0.25, 50, 100, 16)
                self.fade_out('oohs', bar_beat(first + count))
        else:
            self.choir_line(b0, CHOIR_B, 96, tail=JOIN_TAIL)
            self.pad('oohs', first + 8, count - 8, 62, tail=JOIN_TAIL)

    def choir_line(self, start, text, v, tail=0.0):
        self.plain_line('choir', start, text, v, legato=1.02, tail=tail)
        self.plain_line('oohs', start, text, v - 24, legato=1.02, transpose=-12, tail=tail)
        if tail:
            end = start + parse_line(text)[-1][0] + parse_line(text)[-1][1]
            self.fade_out('choir', end)
            self.fade_out('oohs', end)

    def section_ward2(self, first, count):
        b0 = bar_beat(first)
        self.tracks['bass'].program(b0, 35)
        self.ward_bed(first, count, pulse='slow', visit=2, swell_out=True)
        self.choir_line(b0, CHOIR_A, 94, tail=JOIN_TAIL)

    def section_tea(self, first, count):
        b0 = bar_beat(first)
        self.tracks['extra'].program(b0, 115)
        self.tracks['bass'].program(b0, 35)
        for bar, chord in self.chord_bars(first, count):
            b = bar_beat(bar)
            fifth = chord.bass + 7
            for k, pitch in enumerate((chord.bass, fifth, chord.bass + 12, fifth)):
                self.note('pizz', b + k, 0.4, pitch + 12, 92 if k == 0 else 76)
            for k in range(4):
                self.note('extra', b + k, 0.2, p('E5') if k % 2 == 0 else p('A4'),
                          96 if k % 2 == 0 else 78, 3)
            for k, beat in enumerate((0.5, 1.5, 2.5, 3.5)):
                for pitch in chord.pad:
                    self.note('ep', b + beat, 0.3, pitch + 12, 44, 4)
        self.plain_line('celesta', b0, TEA_TUNE, 88, legato=0.7)
        self.plain_line('clarinet', b0, TEA_CLARINET, 80, legato=0.85, tail=JOIN_TAIL)
        self.fade_out('clarinet', bar_beat(first + count))

    def section_ward2_end(self, first, count):
        b0 = bar_beat(first)
        self.ward_bed(first, count, pulse='racing', visit=2)
        self.ramp('choir', 11, b0, b0 + 1, 70, 100, step=0.125)
        self.choir_line(b0, CHOIR_A_END, 98, tail=JOIN_TAIL)

    def fade_out(self, track, beat):
        """The expression of a tail ringing over a join falls to nothing
        within JOIN_TAIL beats, then comes back for the track's next use."""
        self.ramp(track, 11, beat, beat + JOIN_TAIL, 100, 0, step=0.125)
        self.tracks[track].cc(beat + JOIN_TAIL + 0.25, 11, 100)

    def cymbal_swell(self, beat):
        """A soft roll on a suspended cymbal rising into the downbeat of a
        return to the future: the glitch announces itself."""
        for k in range(8):
            self.note('drums', beat - 1 + k * 0.125, 0.12, 49 if k % 2 else 51,
                      24 + k * 7, 2)

    def section_finale(self, first, count):
        b0 = bar_beat(first)
        self.cymbal_swell(b0)
        self.tracks['bass'].program(b0, 33)
        body = 8
        self.pad('strings', first, body, 90, early=JOIN_LEAD)
        self.ramp('strings', 11, b0 - JOIN_LEAD, b0, 20, 100, step=0.125)
        self.harp_ostinato(first, body, 70)
        self.future_bass(first, body, 96, pulse=True)
        for i in range(body):
            style = 'funeral' if i < 4 else 'blood'
            self.drums_bar(first + i, style, fill=(i in (3, 7)), crash=(i % 2 == 0))
        self.tracks['lament'].program(b0, 60)
        self.plain_line('lament', b0, LAMENT_1 + '|' + LAMENT_2, 104)
        self.plain_line('choir', b0, LAMENT_1 + '|' + LAMENT_2, 88, transpose=-12)
        self.slide_line(bar_beat(first + 4), LAMENT_2, 96)
        self.tracks['extra'].program(b0, 44)
        self.pad('extra', first, body, 86, transpose=12)
        self.timpani(first, body, 104)
        # the ending: a last tonic struck by everyone, then left to die away
        # by the "End" bar line
        end_bar = first + body
        e0, e1 = bar_beat(end_bar), bar_beat(first + count)
        length = e1 - e0 - 0.5
        d = lambda key, v: self.note('drums', e0, 0.5, key, v, 2)
        d(49, 124)
        d(57, 118)
        d(36, 126)
        d(41, 118)
        for k in range(48):  # timpani roll, fading
            self.note('timpani', e0 + k * 0.125, 0.12, p('D2'), 118 - k * 1.6, 2)
        for pitch in ps('D2 D3 A3 D4 E4 F4 A4'):
            self.note('strings', e0, length, pitch, 100, 2)
            self.note('extra', e0, length * 0.6, pitch + 12, 80, 2)
        self.note('bass', e0, 6, p('D2'), 110, 2)
        for pitch in ps('D4 A4 D5'):
            self.note('choir', e0, length, pitch, 96, 2)
        for k, pitch in enumerate(ps('D3 A3 D4 F4 A4 D5 E5 F5 A5')):
            self.note('harp', e0 + k * 0.25, 6 - k * 0.25, pitch, 84 - k * 2, 2)
        self.note('lament', e0, 7, p('D4'), 90, 2)
        self.slide_line(e0 + 4, 'E5:1 ~D5:3 | ~D5:4', 86)
        self.tracks['harp'].note(bar_beat(end_bar + 2), 6, p('D6'), 60)
        for name in ('strings', 'extra', 'choir', 'lament', 'slide', 'harp', 'bass'):
            self.ramp(name, 11, e0 + 2, e1 - 0.5, 104, 0, step=0.5)
        self.ramp('timpani', 11, e0, e0 + 6, 110, 40, step=0.5)

    def build(self):
        drums_number = 0
        ward_number = 0
        for _title, kind, first, count, _cue in SECTIONS:
            if kind == 'title':
                self.section_title(first, count)
            elif kind == 'drums':
                drums_number += 1
                self.section_drums(first, count, drums_number)
            elif kind == 'slide':
                ward_number += 1
                self.section_ward(first, count, 'slide', ward_number)
            elif kind == 'vocals' and count == 20:
                ward_number += 1
                self.section_ward(first, count, 'vocals', ward_number)
            elif kind == 'vocals':
                ward_number += 1
                self.section_ward2(first, count)
            elif kind == 'tea':
                self.section_tea(first, count)
            elif kind == 'vocals_end':
                self.section_ward2_end(first, count)
            elif kind == 'finale':
                self.section_finale(first, count)
        return self

    def note_starts(self):
        """The song positions (seconds) at which any note starts, in order."""
        ticks = {tick for track in self.tracks.values()
                 for tick, _rank, _serial, data in track.events
                 if data[0] & 0xF0 == 0x90 and data[2] > 0}
        return [tick / midi.TICKS_PER_BEAT * 60.0 / BPM for tick in sorted(ticks)]

    def write(self, path, which='all', end_beat=None):
        """which: 'all', 'band' (everything but the drums) or 'drums'."""
        names = [n for n in self.tracks
                 if which == 'all' or (n in self.DRUM_TRACKS) == (which == 'drums')]
        midi.write(path, [self.tracks[n] for n in names], BPM,
                   end_beat if end_beat is not None else TOTAL_BARS * BEATS_PER_BAR)
