#!/usr/bin/env python3
"""Compares two renders of the same settings: the hits must start at the
same samples and the levels must agree within 0.1 dB.

    compare_renders.py REFERENCE.wav OTHER.wav

Reads 16/24-bit PCM or 32-bit float WAV files (any channel count; the
channels are summed). Prints the figures; exits 1 when the renders differ."""
import struct
import sys
import wave
import math

WINDOW = 128          # frames per energy window
RISE_DB = 9.0         # an onset: energy this much above the previous window
FLOOR_DB = -50.0      # ... and above this level


def read(path):
    with open(path, 'rb') as f:
        data = f.read()
    if data[:4] != b'RIFF' or data[8:12] != b'WAVE':
        raise SystemExit(f'{path}: not a WAV file')
    pos, fmt, frames = 12, None, None
    while pos + 8 <= len(data):
        tag, size = data[pos:pos + 4], struct.unpack('<I', data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + size]
        if tag == b'fmt ':
            fmt = struct.unpack('<HHIIHH', body[:16])
        elif tag == b'data':
            frames = body
        pos += 8 + size + (size & 1)
    code, channels, rate, _, align, bits = fmt
    width = bits // 8
    count = len(frames) // width
    if code == 3:
        values = struct.unpack(f'<{count}f', frames[:count * 4])
    elif width == 3:
        values = []
        for i in range(0, count * 3, 3):
            v = frames[i] | (frames[i + 1] << 8) | (frames[i + 2] << 16)
            values.append((v - (1 << 24) if v & 0x800000 else v) / 8388608.0)
    elif width == 2:
        values = [v / 32768.0 for v in struct.unpack(f'<{count}h', frames[:count * 2])]
    else:
        raise SystemExit(f'{path}: {bits}-bit samples not supported')
    mono = [sum(values[i:i + channels]) for i in range(0, len(values) - channels + 1, channels)]
    return rate, mono


def rms_db(samples):
    energy = sum(s * s for s in samples) / max(1, len(samples))
    return 10 * math.log10(energy) if energy > 0 else -math.inf


def onsets(samples):
    found, previous = [], -math.inf
    for start in range(0, len(samples) - WINDOW + 1, WINDOW):
        level = rms_db(samples[start:start + WINDOW])
        if level > FLOOR_DB and level - previous > RISE_DB:
            # The first sample of the window that rises clearly.
            peak = max(abs(s) for s in samples[start:start + WINDOW])
            first = next(i for i, s in enumerate(samples[start:start + WINDOW])
                         if abs(s) >= peak * 0.1)
            found.append(start + first)
        previous = level
    return found


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    rate_a, a = read(sys.argv[1])
    rate_b, b = read(sys.argv[2])
    level_a, level_b = rms_db(a), rms_db(b)
    hits_a, hits_b = onsets(a), onsets(b)
    length = min(len(a), len(b))
    diff = max((abs(a[i] - b[i]) for i in range(length)), default=0.0)
    peak = max((abs(s) for s in a), default=0.0)
    print(f'rates {rate_a}/{rate_b} Hz, frames {len(a)}/{len(b)}')
    print(f'level {level_a:.3f}/{level_b:.3f} dBFS (difference {abs(level_a - level_b):.4f} dB)')
    print(f'hits {len(hits_a)}/{len(hits_b)}, largest sample difference {diff:.2e} '
          f'(peak {peak:.3f})')
    ok = rate_a == rate_b and len(a) == len(b) and len(hits_a) > 0
    ok = ok and abs(level_a - level_b) <= 0.1 and hits_a == hits_b
    if hits_a != hits_b:
        mismatched = [(x, y) for x, y in zip(hits_a, hits_b) if x != y][:5]
        print(f'hits differ, first: {mismatched}')
    print('same' if ok else 'DIFFERENT')
    return 0 if ok else 1


if __name__ == '__main__':
    sys.exit(main())
