"""Gives every note of a SoundFont 2 file soft edges (the song's renderer).

The General MIDI soundfont leaves most of its instruments at the format's
default volume envelope: an attack and a release of 1 ms, which fluidsynth
plays within one 64-frame block. A sustained note then starts and stops on a
step of the waveform, and the step is heard as a click. soft_edges() writes a
copy of the soundfont in which every instrument zone's attack and release
last at least the given times; longer ones (the pads' swells, the strings'
bows) stay as they are, and so does everything else in the file.
"""

import math
import struct

ATTACK_VOL_ENV = 34
RELEASE_VOL_ENV = 38
SAMPLE_ID = 53
DEFAULT_TIMECENTS = -12000  # the format's default: 1 ms


def timecents(seconds):
    return int(math.ceil(1200 * math.log2(seconds)))


def _chunks(data, start, end):
    """(id, body start, body end) of the RIFF chunks in data[start:end]."""
    pos = start
    while pos + 8 <= end:
        cid = data[pos:pos + 4]
        size = struct.unpack('<I', data[pos + 4:pos + 8])[0]
        yield cid, pos + 8, pos + 8 + size
        pos += 8 + size + (size & 1)


def _records(body, size, fmt):
    return [struct.unpack(fmt, body[i:i + size]) for i in range(0, len(body), size)]


def soft_edges(source, target, min_attack=0.006, min_release=0.008):
    """Writes target: source with every instrument zone's volume-envelope
    attack and release at least min_attack and min_release seconds.
    -> (zones whose attack was raised, zones whose release was raised, zones)."""
    with open(source, 'rb') as f:
        data = f.read()
    if data[:4] != b'RIFF' or data[8:12] != b'sfbk':
        raise ValueError('%s: not a SoundFont 2 file' % source)
    pdta = None
    for cid, a, b in _chunks(data, 12, len(data)):
        if cid == b'LIST' and data[a:a + 4] == b'pdta':
            pdta = (a - 8, b)
            sub = {c: data[x:y] for c, x, y in _chunks(data, a + 4, b)}
    if pdta is None:
        raise ValueError('%s: no preset data' % source)

    inst = _records(sub[b'inst'], 22, '<20sH')
    ibag = _records(sub[b'ibag'], 4, '<HH')
    igen = _records(sub[b'igen'], 4, '<Hh')
    floors = {ATTACK_VOL_ENV: timecents(min_attack), RELEASE_VOL_ENV: timecents(min_release)}

    # every zone's generators, as lists to edit
    zones = [list(igen[ibag[z][0]:ibag[z + 1][0]]) for z in range(len(ibag) - 1)]
    raised = {ATTACK_VOL_ENV: 0, RELEASE_VOL_ENV: 0}
    local_zones = 0
    for i in range(len(inst) - 1):
        first, end = inst[i][1], inst[i + 1][1]
        inherited = {}
        for z in range(first, end):
            gens = zones[z]
            is_global = z == first and (not gens or gens[-1][0] != SAMPLE_ID)
            if is_global:
                inherited = {g: v for g, v in gens if g in floors}
                continue
            local_zones += 1
            for gen, floor in floors.items():
                own = [k for k, (g, _v) in enumerate(gens) if g == gen]
                value = gens[own[0]][1] if own else inherited.get(gen, DEFAULT_TIMECENTS)
                if value >= floor:
                    continue
                raised[gen] += 1
                if own:
                    gens[own[0]] = (gen, floor)
                else:
                    # sampleID stays the zone's last generator
                    gens.insert(len(gens) - 1, (gen, floor))

    new_bag, new_gen = [], []
    for z, gens in enumerate(zones):
        new_bag.append((len(new_gen), ibag[z][1]))
        new_gen.extend(gens)
    new_bag.append((len(new_gen), ibag[-1][1]))
    new_gen.extend(igen[ibag[-1][0]:])  # the terminal record
    sub[b'ibag'] = b''.join(struct.pack('<HH', *r) for r in new_bag)
    sub[b'igen'] = b''.join(struct.pack('<Hh', *r) for r in new_gen)

    order = [b'phdr', b'pbag', b'pmod', b'pgen', b'inst', b'ibag', b'imod', b'igen', b'shdr']
    body = b'pdta' + b''.join(c + struct.pack('<I', len(sub[c])) + sub[c] for c in order)
    out = data[12:pdta[0]] + b'LIST' + struct.pack('<I', len(body)) + body + data[pdta[1]:]
    with open(target, 'wb') as f:
        f.write(b'RIFF' + struct.pack('<I', len(out) + 4) + b'sfbk' + out)
    return raised[ATTACK_VOL_ENV], raised[RELEASE_VOL_ENV], local_zones
