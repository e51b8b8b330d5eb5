"""Simulated overdrive circuits of our own design, used as training targets.

Each circuit is a chain: input high-pass, pre-emphasis shelf, gain, one or two clipping
stages (with a filter between them for the two-stage ones), a three-band tone stack and an
output level. A mid-hump stage (`leg_hp`) clips only a first-order high-passed copy and adds
it to the clean signal, as the op-amp stage of such a pedal does with its diodes in the feedback
path: the lows pass clean. A conditioned circuit takes its gain from a drive value 0..1 per sample.
Everything runs at 44.1 kHz in double precision.
"""

import numpy as np
from scipy import signal as sps

SAMPLE_RATE = 44100.0


def biquad(kind, f, q=0.7071, gain_db=0.0, fs=SAMPLE_RATE):
    """RBJ cookbook coefficients (b, a)."""
    a_lin = 10.0 ** (gain_db / 40.0)
    w0 = 2.0 * np.pi * f / fs
    cw, sw = np.cos(w0), np.sin(w0)
    alpha = sw / (2.0 * q)
    if kind == "lp":
        b = [(1 - cw) / 2, 1 - cw, (1 - cw) / 2]
        a = [1 + alpha, -2 * cw, 1 - alpha]
    elif kind == "hp":
        b = [(1 + cw) / 2, -(1 + cw), (1 + cw) / 2]
        a = [1 + alpha, -2 * cw, 1 - alpha]
    elif kind == "peak":
        b = [1 + alpha * a_lin, -2 * cw, 1 - alpha * a_lin]
        a = [1 + alpha / a_lin, -2 * cw, 1 - alpha / a_lin]
    elif kind == "lowshelf":
        sq = 2 * np.sqrt(a_lin) * alpha
        b = [a_lin * ((a_lin + 1) - (a_lin - 1) * cw + sq),
             2 * a_lin * ((a_lin - 1) - (a_lin + 1) * cw),
             a_lin * ((a_lin + 1) - (a_lin - 1) * cw - sq)]
        a = [(a_lin + 1) + (a_lin - 1) * cw + sq,
             -2 * ((a_lin - 1) + (a_lin + 1) * cw),
             (a_lin + 1) + (a_lin - 1) * cw - sq]
    elif kind == "highshelf":
        sq = 2 * np.sqrt(a_lin) * alpha
        b = [a_lin * ((a_lin + 1) + (a_lin - 1) * cw + sq),
             -2 * a_lin * ((a_lin - 1) + (a_lin + 1) * cw),
             a_lin * ((a_lin + 1) + (a_lin - 1) * cw - sq)]
        a = [(a_lin + 1) - (a_lin - 1) * cw + sq,
             2 * ((a_lin - 1) - (a_lin + 1) * cw),
             (a_lin + 1) - (a_lin - 1) * cw - sq]
    else:
        raise ValueError(kind)
    b = np.array(b) / a[0]
    a = np.array(a) / a[0]
    return b, a


def run(kind, x, *args, **kw):
    b, a = biquad(kind, *args, **kw)
    return sps.lfilter(b, a, x)


def highpass1(x, f, fs=SAMPLE_RATE):
    """First-order high-pass, bilinear with the corner prewarped."""
    k = np.tan(np.pi * f / fs)
    return sps.lfilter([1.0 / (1.0 + k), -1.0 / (1.0 + k)], [1.0, (k - 1.0) / (k + 1.0)], x)


# Static curves, each with slope about 1 at zero so the gain stays meaningful.
def clip(kind, x, bias=0.0):
    if kind == "tanh":
        return np.tanh(x)
    if kind == "hard":
        return np.clip(x, -1.0, 1.0)
    if kind == "cubic":
        y = np.clip(x, -1.5, 1.5)
        return y - y ** 3 / 6.75
    if kind == "diode":
        # silicon pair against a germanium one: the negative side gives way earlier
        return np.where(x >= 0, np.tanh(x), np.tanh(1.6 * x) / 1.6)
    if kind == "bias":
        # an operating point off centre: even harmonics
        return np.tanh(x + bias) - np.tanh(bias)
    if kind == "atan":
        return np.arctan(x) * (2.0 / np.pi) * 1.4
    if kind == "fold":
        return np.sin(np.clip(x, -2.5, 2.5) * 0.9) / 0.9 * 0.85
    if kind == "rectify":
        # a fuzz with a half-wave leaning stage
        y = np.tanh(x)
        return y + 0.3 * (np.abs(y) - 0.5)
    raise ValueError(kind)


class Circuit:
    """One overdrive design. `gain` is a fixed gain, or (low, high) for a conditioned one."""

    def __init__(self, gain, clipper, hp=40.0, pre=(0.0, 0.0), bias=0.0, second=None,
                 mid_hz=None, lows=0.0, mids=0.0, highs=0.0, lp=9000.0, level=0.5, leg_hp=None):
        self.gain = gain
        self.clipper = clipper
        self.hp = hp
        self.pre = pre          # (low shelf dB, high shelf dB) before the clipper
        self.bias = bias
        self.second = second    # (clipper, gain, lowpass Hz) of a second stage
        self.mid_hz = mid_hz or 700.0
        self.lows, self.mids, self.highs = lows, mids, highs
        self.lp = lp
        self.level = level
        self.leg_hp = leg_hp    # Hz of the clipped leg's high-pass; the clean signal is added back

    @property
    def conditioned(self):
        return isinstance(self.gain, tuple)

    def input_filters(self):
        """The linear stages before the clipper, as biquad() arguments in order."""
        stages = [("hp", self.hp, 0.7071)]
        if self.pre[0]:
            stages.append(("lowshelf", 250.0, 0.7071, self.pre[0]))
        if self.pre[1]:
            stages.append(("highshelf", 1500.0, 0.7071, self.pre[1]))
        return stages

    def tone_filters(self):
        """The linear stages after the clipping, as biquad() arguments in order (the output
        level follows them)."""
        stages = []
        if self.lows:
            stages.append(("lowshelf", 180.0, 0.7071, self.lows))
        if self.mids:
            stages.append(("peak", self.mid_hz, 0.9, self.mids))
        if self.highs:
            stages.append(("highshelf", 2500.0, 0.7071, self.highs))
        return stages + [("lp", self.lp, 0.7071)]

    def process(self, x, drive=None):
        y = x
        for stage in self.input_filters():
            y = run(stage[0], y, *stage[1:])
        if self.conditioned:
            lo, hi = self.gain
            g = lo * (hi / lo) ** drive
        else:
            g = self.gain
        if self.leg_hp:
            y = y + clip(self.clipper, highpass1(y, self.leg_hp) * g, self.bias)
        else:
            y = clip(self.clipper, y * g, self.bias)
        if self.second:
            kind, g2, f2 = self.second
            y = run("lp", y, f2, 0.7071)
            y = clip(kind, y * g2, self.bias * 0.5)
        for stage in self.tone_filters():
            y = run(stage[0], y, *stage[1:])
        return y * self.level
