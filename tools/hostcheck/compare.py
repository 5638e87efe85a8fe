#!/usr/bin/env python3
"""Finds how far a stretch of one render lies from the same stretch of a
reference render: the lag (in samples) where their cross-correlation peaks.

usage: compare.py HOST_RAW REF_RAW RATE HOST_START REF_START SECONDS MAX_LAG_SECONDS

The raw files are mono 32-bit float. HOST_START and REF_START are the
seconds where the stretch starts in each file. Prints the lag and the
normalised peak; exits 1 unless the lag is within one sample and the
stretches are clearly alike.
"""
import sys

import numpy as np


def main():
    host_path, ref_path = sys.argv[1], sys.argv[2]
    rate = int(sys.argv[3])
    host_start, ref_start, seconds, max_lag = (float(a) for a in sys.argv[4:8])
    host = np.fromfile(host_path, dtype=np.float32).astype(np.float64)
    ref = np.fromfile(ref_path, dtype=np.float32).astype(np.float64)
    n = int(seconds * rate)
    m = int(max_lag * rate)
    h0 = int(round(host_start * rate)) - m
    r0 = int(round(ref_start * rate))
    if h0 < 0 or h0 + n + 2 * m > len(host) or r0 + n > len(ref):
        print("compare.py: the renders are too short for the stretch")
        return 1
    x = host[h0:h0 + n + 2 * m]
    y = ref[r0:r0 + n]
    if not np.any(y) or not np.any(x):
        print("compare.py: a stretch is silent")
        return 1
    size = 1 << int(np.ceil(np.log2(len(x) + len(y))))
    corr = np.fft.irfft(np.fft.rfft(x, size) * np.conj(np.fft.rfft(y, size)), size)[:2 * m + 1]
    best = int(np.argmax(corr))
    window = x[best:best + n]
    peak = corr[best] / (np.linalg.norm(window) * np.linalg.norm(y))
    lag = best - m
    print(f"lag {lag} samples ({lag / rate * 1000:.2f} ms), normalised peak {peak:.4f}")
    return 0 if abs(lag) <= 1 and peak > 0.9 else 1


if __name__ == "__main__":
    sys.exit(main())
