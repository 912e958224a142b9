"""Reading, writing and measuring audio for the song tools (numpy only)."""

import os
import re
import struct
import subprocess
import tempfile

import numpy as np

RATE = 44100


def read_wav(path):
    """-> float array (frames, channels) in -1..1 from 16-bit or float WAV."""
    with open(path, 'rb') as f:
        data = f.read()
    if data[:4] != b'RIFF' or data[8:12] != b'WAVE':
        raise ValueError('%s: not a WAV file' % path)
    pos = 12
    fmt = None
    while pos + 8 <= len(data):
        cid, size = data[pos:pos + 4], struct.unpack('<I', data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + size]
        if cid == b'fmt ':
            tag, channels, rate, _bps, _align, bits = struct.unpack('<HHIIHH', body[:16])
            if tag == 0xFFFE:
                tag = struct.unpack('<H', body[24:26])[0]
            fmt = (tag, channels, rate, bits)
        elif cid == b'data':
            if fmt is None:
                raise ValueError('%s: data before fmt' % path)
            tag, channels, rate, bits = fmt
            if rate != RATE:
                raise ValueError('%s: rate %d' % (path, rate))
            if tag == 3 and bits == 32:
                samples = np.frombuffer(body, dtype='<f4').astype(np.float64)
            elif tag == 1 and bits == 16:
                samples = np.frombuffer(body, dtype='<i2').astype(np.float64) / 32768.0
            else:
                raise ValueError('%s: format %d/%d bits' % (path, tag, bits))
            return samples.reshape(-1, channels)
        pos += 8 + size + (size & 1)
    raise ValueError('%s: no data' % path)


def write_wav16(path, samples):
    """samples: float (frames, channels); rounded to 16 bits, no dither, so
    the same mix always gives the same bytes."""
    ints = np.clip(np.round(samples * 32767.0), -32768, 32767).astype('<i2')
    frames, channels = ints.shape
    body = ints.tobytes()
    header = b'RIFF' + struct.pack('<I', 36 + len(body)) + b'WAVE'
    header += b'fmt ' + struct.pack('<IHHIIHH', 16, 1, channels, RATE,
                                    RATE * channels * 2, channels * 2, 16)
    header += b'data' + struct.pack('<I', len(body))
    with open(path, 'wb') as f:
        f.write(header + body)


def decode_ogg(path):
    """Decodes with oggdec (vorbis-tools) -> float (frames, channels)."""
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, 'decoded.wav')
        subprocess.run(['oggdec', '-Q', '-o', out, path], check=True)
        return read_wav(out)


def ogginfo(path):
    """-> dict with streams (count of logical streams), channels, rate,
    seconds, from the output of ogginfo."""
    text = subprocess.run(['ogginfo', path], capture_output=True, text=True).stdout
    info = {'streams': len(re.findall(r'New logical stream', text)),
            'vorbis': 'Vorbis headers parsed' in text or 'vorbis' in text.lower()}
    m = re.search(r'Channels:\s*(\d+)', text)
    info['channels'] = int(m.group(1)) if m else None
    m = re.search(r'Rate:\s*(\d+)', text)
    info['rate'] = int(m.group(1)) if m else None
    m = re.search(r'Playback length:\s*(\d+)m:([\d.]+)s', text)
    info['seconds'] = int(m.group(1)) * 60 + float(m.group(2)) if m else None
    info['text'] = text
    return info


def db(x):
    return 20 * np.log10(max(float(x), 1e-12))


def peak_db(samples):
    return db(np.max(np.abs(samples)))


def rms_db(samples):
    return db(np.sqrt(np.mean(np.square(samples))))


def loudness(samples):
    """A rough integrated loudness: mean square over 400 ms blocks, blocks
    quieter than -70 dB and then 10 dB below the mean left out (the gating
    of the broadcast meters, without their frequency weighting)."""
    block = int(0.4 * RATE)
    n = len(samples) // block
    if n == 0:
        return rms_db(samples)
    ms = np.mean(np.square(samples[:n * block]).reshape(n, block, -1), axis=(1, 2)) * 2
    ms = ms[ms > 1e-7]
    if len(ms) == 0:
        return -120.0
    gate = np.mean(ms) / 10
    ms = ms[ms > gate]
    return 10 * np.log10(np.mean(ms))


def envelope(left, chunk=64):
    """The game's amplitude envelope of the left channel (rise to positive
    peaks, fall by 0.9999 per frame), followed per chunk of frames: one value
    per chunk, the envelope at the chunk's end."""
    n = len(left) // chunk
    peaks = np.max(left[:n * chunk].reshape(n, chunk), axis=1)
    fall = 0.9999 ** chunk
    out = np.empty(n)
    env = 0.0
    for i, pk in enumerate(peaks.tolist()):
        env = env * fall
        if pk > env:
            env = pk
        out[i] = env
    return out


def highpass(samples, cutoff=20.0, order=2):
    """A zero-phase Butterworth high-pass, applied in the frequency domain to
    the whole signal at once: removes the DC offset and the sub-audible rumble
    some soundfont voices carry, without touching what can be heard and
    without a phase shift at the bass. samples: float (frames, channels)."""
    frames = len(samples)
    size = 1 << (frames - 1).bit_length()
    freqs = np.fft.rfftfreq(size, 1.0 / RATE)
    with np.errstate(divide='ignore'):
        ratio = np.where(freqs > 0, cutoff / np.maximum(freqs, 1e-9), np.inf)
    gain = 1.0 / np.sqrt(1.0 + ratio ** (2 * order))
    out = np.empty_like(samples)
    for ch in range(samples.shape[1]):
        spectrum = np.fft.rfft(samples[:, ch], size)
        out[:, ch] = np.fft.irfft(spectrum * gain, size)[:frames]
    return out


def dc_offsets(samples, bounds):
    """The mean of each channel over each (first, end) frame range."""
    return [samples[a:b].mean(axis=0) for a, b in bounds]


def join_report(samples, frame, rate=RATE):
    """How a section join sounds at frame: (drop, leap, dc_step, click).
    drop: dB by which the 40 ms before the join fall below the typical level
    of the second before (a section that stops dead before its bar line); leap: dB by which the
    40 ms after the join rise above the 40 ms before it (a section that starts
    out of nothing); dc_step: the change of the mean level across the join
    (half a second on each side), which thumps; click: the largest
    sample-to-sample step within 2 ms of the join against the loudest steps
    of the second around it (a discontinuity in the waveform)."""
    mono = samples.mean(axis=1)
    ms = lambda t: int(t * rate / 1000.0)

    def level(a, b):
        x = mono[max(0, a):max(0, b)]
        return db(np.sqrt(np.mean(x * x))) if len(x) else -120.0

    before = level(frame - ms(40), frame)
    # the typical level of the second before: the median of its 40 ms blocks,
    # so that one accented note in it does not count as the music's level
    earlier = float(np.median([level(frame - ms(40) * (k + 1), frame - ms(40) * k)
                               for k in range(1, 26)]))
    after = level(frame, frame + ms(40))
    half = ms(500)
    dc_step = abs(float(mono[frame:frame + half].mean() - mono[max(0, frame - half):frame].mean()))
    lo, hi = max(1, frame - rate), min(len(mono) - 1, frame + rate)
    steps = np.abs(np.diff(mono[lo - 1:hi]))
    near = steps[frame - lo - ms(2):frame - lo + ms(2)].max()
    around = np.concatenate([steps[:frame - lo - ms(50)], steps[frame - lo + ms(50):]])
    click = float(near / max(np.percentile(around, 99.9), 1e-9))
    return earlier - before, after - before, dc_step, click


def apply_section_gains(samples, bounds, gains_db, ramp=0.03):
    """Multiplies each section by its trim; the trims change over a short
    ramp that ends on the section's first frame, so every change lands on
    the bar line."""
    gain = np.ones(len(samples))
    for (a, b), g in zip(bounds, gains_db):
        gain[a:b] = 10 ** (g / 20)
    n = int(ramp * RATE)
    for (a, _b), (prev, cur) in zip(bounds[1:], zip(gains_db, gains_db[1:])):
        lo = max(0, a - n)
        gain[lo:a] = np.linspace(10 ** (prev / 20), 10 ** (cur / 20), a - lo)
    return samples * gain[:, None]


def limit(samples, ceiling_db, release=0.08, lookahead=0.003, block=32):
    """A look-ahead peak limiter: the gain falls ahead of every peak that
    would pass the ceiling and recovers with the release time."""
    ceiling = 10 ** (ceiling_db / 20)
    level = np.max(np.abs(samples), axis=1)
    need = np.minimum(1.0, ceiling / np.maximum(level, 1e-9))
    n = -(-len(need) // block)
    padded = np.ones(n * block)
    padded[:len(need)] = need
    blocks = padded.reshape(n, block).min(axis=1)
    ahead = max(1, int(round(lookahead * RATE / block)))
    ext = np.concatenate([blocks, np.ones(ahead)])
    window = np.lib.stride_tricks.sliding_window_view(ext, ahead + 1)
    target = window.min(axis=1)[:n]
    rise = block / (release * RATE)
    g = np.empty(n)
    cur = 1.0
    for i, t in enumerate(target.tolist()):
        cur = cur + (1.0 - cur) * rise
        if t < cur:
            cur = t
        g[i] = cur
    # a short ramp into each block's gain, then never above what the
    # sample itself needs
    per_sample = np.repeat(g, block)[:len(need)]
    kernel = np.ones(block) / block
    smooth = np.convolve(np.concatenate([np.full(block - 1, per_sample[0]), per_sample]),
                         kernel, mode='valid')
    gain = np.minimum(smooth, need)
    return samples * gain[:, None], db(np.min(gain))


def note_start_steps(samples, starts, first, end, cutoff=1000.0, rise_db=10.0):
    """How each note start in samples[first:end] rises: for every start (a
    frame) whose note stands out of what was sounding (its level in the 4 to
    16 ms after the start at least rise_db over the 3 ms before), the share of
    that level it gains within 2 ms (the largest change of the level between
    1 ms windows 2 ms apart, from 3 ms before the start to 7 ms after, over
    the note's level). A note that starts on a step of the waveform gets most
    of its level at once (near 1); one that fades in over 10 ms gains about a
    fifth in 2 ms. Measured above cutoff, where a step is heard as a click and
    the bass's slow cycles do not swing 1 ms windows. -> [(share, frame)]."""
    w = int(0.001 * RATE)
    mono = highpass(samples[first:end], cutoff, order=4).mean(axis=1)
    out = []
    for frame in starts:
        s = frame - first
        if s - 3 * w < 0 or s + 17 * w > len(mono):
            continue
        amp = np.sqrt(np.mean(np.square(mono[s - 3 * w:s + 17 * w]).reshape(20, w), axis=1))
        before = np.sqrt(np.mean(np.square(amp[:3])))
        level = amp[7:].max()
        if level < 10 ** (-50 / 20) or level < before * 10 ** (rise_db / 20):
            continue
        out.append((float((amp[2:10] - amp[:8]).max() / level), frame))
    return out
