"""Test and training signals: bass-synth-like phrases from a seeded generator that the C++
tests reproduce (tests/vornax/overdrive/OverdriveCircuit.*), so both sides measure the
models on the same held-out phrase.

The generator is the classic 15-bit linear congruential step; two draws make one uniform
value. Notes are saw, square, pulse, sine or noise through a one-pole low-pass with a
decaying cutoff, with a decaying envelope, a log-uniform level and, for conditioned
models, a drive value per note that a 10 ms one-pole smoother follows.
"""

import math

import numpy as np

from circuits import SAMPLE_RATE

HELD_OUT_SEED = 20261226
HELD_OUT_SECONDS = 3.0


class Lcg:
    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next15(self):
        self.state = (self.state * 214013 + 2531011) & 0xFFFFFFFF
        return (self.state >> 16) & 0x7FFF

    def uniform(self):
        """[0, 1) with 30 bits."""
        hi = self.next15()
        return (hi * 32768 + self.next15()) / 1073741824.0


def level_range(conditioned):
    return (0.05, 1.0) if conditioned else (0.01, 1.0)


def phrase(seed, seconds, conditioned):
    fs = SAMPLE_RATE
    rng = Lcg(seed)
    u = rng.uniform
    n = int(seconds * fs)
    x = np.zeros(n)
    target = np.zeros(n)
    lo, hi = level_range(conditioned)
    pos = 0
    while pos < n:
        length = int((0.08 + 0.42 * u()) * fs)
        end = min(n, pos + length)
        f0 = 27.5 * 2.0 ** (4.2 * u())
        phase0 = u()
        kind = min(4, int(u() * 5))
        width = 0.1 + 0.3 * u()
        fc0 = 200.0 + 5800.0 * u()
        fc_decay = 1.0 + 19.0 * u()
        fc_base = 80.0 + 320.0 * u()
        amp_decay = 0.5 + 11.5 * u()
        level = math.exp(math.log(lo) + (math.log(hi) - math.log(lo)) * u())
        drive = u()
        gap = int(0.05 * u() * fs)

        m = end - pos
        t = np.arange(m) / fs
        ph = np.mod(f0 * t + phase0, 1.0)
        if kind == 0:
            w = 2.0 * ph - 1.0
        elif kind == 1:
            w = np.where(ph < 0.5, 1.0, -1.0)
        elif kind == 2:
            w = np.where(ph < width, 1.0, -1.0)
        elif kind == 3:
            w = np.sin(2.0 * math.pi * ph)
        else:
            w = np.array([(2.0 * u() - 1.0) * 0.866 for _ in range(m)])
        fc = fc0 * np.exp(-t * fc_decay) + fc_base
        alpha = 1.0 - np.exp(-2.0 * math.pi * fc / fs)
        env = np.exp(-t * amp_decay) * np.minimum(1.0, t / 0.002)
        y = np.empty(m)
        s = 0.0
        for i in range(m):
            s += alpha[i] * (w[i] - s)
            y[i] = s
        x[pos:end] = y * env * level
        target[pos:min(n, end + gap)] = drive
        pos = end + gap

    k = 1.0 - math.exp(-1.0 / (0.01 * fs))
    d = np.empty(n)
    s = target[0]
    for i in range(n):
        s += k * (target[i] - s)
        d[i] = s
    return x, d


def held_out(conditioned):
    return phrase(HELD_OUT_SEED + (1 if conditioned else 0), HELD_OUT_SECONDS, conditioned)


def sine(level, seconds, freq=110.0):
    t = np.arange(int(seconds * SAMPLE_RATE)) / SAMPLE_RATE
    return level * np.sin(2.0 * math.pi * freq * t)


def gain_and_thd(y, freq=110.0, harmonics=10):
    """Gain of the fundamental (linear, per unit input amplitude is left to the caller) and THD
    over the last second, which holds a whole number of periods of 110 Hz."""
    n = int(SAMPLE_RATE)
    seg = np.asarray(y[-n:], dtype=np.float64)
    spec = np.fft.rfft(seg) * (2.0 / n)
    bin1 = int(round(freq * n / SAMPLE_RATE))
    fund = abs(spec[bin1])
    rest = math.sqrt(sum(abs(spec[bin1 * k]) ** 2 for k in range(2, harmonics + 1)))
    return fund, rest / max(fund, 1e-12)
