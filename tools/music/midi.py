"""A small Standard MIDI File (type 1) writer.

Only what the song needs: notes, controllers, program and bank changes,
pitch bends and one tempo. Times are in beats (floats) and are turned into
ticks here, so the score never deals with ticks.
"""

import struct

TICKS_PER_BEAT = 480


def _vlq(value):
    """Variable-length quantity as used for delta times."""
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def ticks(beat):
    return int(round(beat * TICKS_PER_BEAT))


class Track:
    """One channel's events. Events keep the order they were added in when
    they share a tick (a note-off before a note-on at the same tick is kept
    that way because note-offs get a lower sort rank)."""

    def __init__(self, name, channel):
        self.name = name
        self.channel = channel
        self.events = []  # (tick, rank, serial, bytes)
        self._serial = 0

    def _add(self, beat, rank, data):
        self.events.append((ticks(beat), rank, self._serial, bytes(data)))
        self._serial += 1

    def program(self, beat, program, bank=0):
        self._add(beat, 1, [0xB0 | self.channel, 0, bank])
        self._add(beat, 1, [0xB0 | self.channel, 32, 0])
        self._add(beat, 1, [0xC0 | self.channel, program])

    def cc(self, beat, control, value):
        value = max(0, min(127, int(round(value))))
        self._add(beat, 2, [0xB0 | self.channel, control, value])

    def bend_range(self, beat, semitones):
        """Pitch-bend sensitivity through registered parameter 0."""
        for control, value in ((101, 0), (100, 0), (6, semitones), (38, 0),
                               (101, 127), (100, 127)):
            self._add(beat, 1, [0xB0 | self.channel, control, value])

    def bend(self, beat, value):
        """value in -8192..8191, 0 is centre."""
        v = max(0, min(16383, int(round(value)) + 8192))
        self._add(beat, 2, [0xE0 | self.channel, v & 0x7F, v >> 7])

    def note(self, beat, length, pitch, velocity):
        velocity = max(1, min(127, int(round(velocity))))
        pitch = int(pitch)
        if not 0 <= pitch <= 127:
            raise ValueError('pitch out of range: %d' % pitch)
        self._add(beat, 3, [0x90 | self.channel, pitch, velocity])
        # Note-offs sort before anything else at their tick so a repeated
        # note is released before it is struck again.
        self._add(beat + length, 0, [0x80 | self.channel, pitch, 0])

    def chunk(self, end_tick=None):
        body = bytearray()
        name = self.name.encode('ascii')
        body += b'\x00\xff\x03' + _vlq(len(name)) + name
        last = 0
        for tick, _rank, _serial, data in sorted(self.events):
            body += _vlq(tick - last) + data
            last = tick
        if end_tick is not None and end_tick >= last:
            # an inaudible controller: a renderer stops after the last
            # event of any track, and this keeps the reverb tail in
            body += _vlq(end_tick - last) + bytes([0xB0 | self.channel, 110, 0])
        body += b'\x00\xff\x2f\x00'
        return b'MTrk' + struct.pack('>I', len(body)) + bytes(body)


def write(path, tracks, bpm, end_beat):
    """Writes a type-1 file: a tempo track that also marks the end (so a
    renderer keeps running through the reverb tail), then the given tracks."""
    tempo = int(round(60000000 / bpm))
    conductor = bytearray()
    conductor += b'\x00\xff\x51\x03' + struct.pack('>I', tempo)[1:]
    conductor += b'\x00\xff\x58\x04\x04\x02\x18\x08'
    conductor += _vlq(ticks(end_beat)) + b'\xff\x2f\x00'
    chunks = [b'MTrk' + struct.pack('>I', len(conductor)) + bytes(conductor)]
    for t in tracks:
        chunks.append(t.chunk(ticks(end_beat)))
    header = b'MThd' + struct.pack('>IHHH', 6, 1, len(chunks), TICKS_PER_BEAT)
    with open(path, 'wb') as f:
        f.write(header + b''.join(chunks))
