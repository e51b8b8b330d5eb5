#!/usr/bin/python3
"""Trains the 37 built-in overdrive models of Vornax from scratch and writes them as model
documents into resources/vornax/overdrive_models/, with a report that measures each model
against its circuit (held-out ESR, gain and THD at four levels, the drive sweep).

Training runs in slices with checkpoints (--checkpoints): a stopped run goes on where it
stopped, and --ship copies the best weights so far into the documents, per model only where
they beat the current document (more gain/THD points pass, or as many and a lower held-out
ESR, within the ESR bounds of the set).

Reproducible: every signal and every model is seeded, PyTorch runs single-threaded with
deterministic algorithms and a checkpoint holds the whole training state, so a rerun on the
same machine and library versions gives the same documents, however it is sliced.
CPU only, Debian's python3-torch, python3-numpy and python3-scipy.

    nice /usr/bin/python3 tools/overdrive-models/train.py [--jobs 4] [--iterations N] [--only NAME]
    nice /usr/bin/python3 tools/overdrive-models/train.py --ship --results R.json
    nice /usr/bin/python3 tools/overdrive-models/train.py --report --results R.json --notes NOTES
"""

import argparse
import copy
import json
import math
import multiprocessing as mp
import os
import statistics
import sys
import time

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from catalogue import MODELS  # noqa: E402
from circuits import SAMPLE_RATE, biquad, clip  # noqa: E402
import signals  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT_DIR = os.path.join(ROOT, "resources", "vornax", "overdrive_models")
REPORT = os.path.join(HERE, "training-report.md")
HIDDEN = 40
TRAIN_SECONDS, CHOOSE_SECONDS = 24.0, 2.0
LEVELS = (0.03, 0.1, 0.3, 1.0)       # sine amplitudes for gain and THD
DRIVES = (0.0, 0.5, 1.0)             # the drive sweep of a conditioned model (at level 0.3)
SWEEP_LEVEL = 0.3


def make_model(torch, inputs):
    nn = torch.nn

    class SimpleRnn(nn.Module):
        def __init__(self):
            super().__init__()
            self.rec = nn.LSTM(inputs, HIDDEN, batch_first=True)
            self.lin = nn.Linear(HIDDEN, 1)

        def forward(self, u):
            h, _ = self.rec(u)
            return u[..., :1] + self.lin(h)

    return SimpleRnn()


def esr(y, t):
    return float(np.sum((y - t) ** 2) / (np.sum(t ** 2) + 1e-12))


TONE_SAMPLES = 22050        # one steady tone of the training-only tone bank
TONE_PERIOD = 1024          # every tone repeats within one training chunk
TONE_FADE = 220
CHOOSE_FREQS = (74.0, 164.0)   # sines for choosing weights; the report measures at 110 Hz


def tone_bank(seed, seconds, conditioned, top=1.0, ends=0.0):
    """Training only: steady tones one after another, each with a short fade at both ends.
    Sines (most), saws and squares through a one-pole low-pass, at log-uniform levels 0.01 to
    `top` and a constant drive each (uniform 0..1; a share `ends` of them at 0 or 1, the knob's
    stops, which a uniform draw seldom comes near). Every fundamental is a multiple of
    44100 / 1024 Hz (43 to 345 Hz), so a chunk of 1024 samples holds whole periods and its
    spectrum gives the harmonics exactly. The bass phrase has few steady tones, and loud
    ones are rare: the models under-saturated at full level."""
    from scipy import signal as sps
    rng = np.random.default_rng(seed)
    count = max(1, int(seconds * SAMPLE_RATE) // TONE_SAMPLES)
    n = np.arange(TONE_SAMPLES)
    ramp = np.ones(TONE_SAMPLES)
    fade = 0.5 - 0.5 * np.cos(np.pi * np.arange(TONE_FADE) / TONE_FADE)
    ramp[:TONE_FADE], ramp[-TONE_FADE:] = fade, fade[::-1]
    xs, ds, ks = [], [], []
    for _ in range(count):
        k = int(rng.integers(1, 9))
        kind = rng.choice(3, p=(0.6, 0.2, 0.2))
        level = math.exp(math.log(0.01) + (math.log(top) - math.log(0.01)) * rng.random())
        drive = rng.random()
        if ends and rng.random() < ends:
            drive = float(rng.random() < 0.5)
        ph = np.mod(k * n / TONE_PERIOD + rng.random(), 1.0)
        if kind == 0:
            w = np.sin(2.0 * math.pi * ph)
        else:
            w = 2.0 * ph - 1.0 if kind == 1 else np.where(ph < 0.5, 1.0, -1.0)
            a = math.exp(-2.0 * math.pi * math.exp(math.log(300.0) + math.log(20.0) * rng.random()) / SAMPLE_RATE)
            # start the low-pass in its periodic steady state: run two periods first
            w = sps.lfilter([1.0 - a], [1.0, -a], np.concatenate([w[:2 * TONE_PERIOD], w]))[2 * TONE_PERIOD:]
            w /= max(1e-9, np.max(np.abs(w)))
        xs.append(w * ramp * level)
        ds.append(np.full(TONE_SAMPLES, drive))
        ks.append(k)
    return np.concatenate(xs), np.concatenate(ds), np.array(ks)


def sine_points(ys, circuit_points):
    """Gain and THD of the model's sine responses ys against the circuit's (measure_sines)."""
    out = []
    for y, (level, dv, f, gc, tc) in zip(ys, circuit_points):
        gm, tm = signals.gain_and_thd(y, f)
        out.append(dict(level=level, drive=dv, freq=f, gain_model=20 * math.log10(max(gm, 1e-12) / level),
                        gain_circuit=gc, thd_model=tm, thd_circuit=tc))
    return out


def sine_settings(cond):
    settings = [(lv, 0.5 if cond else None) for lv in LEVELS]
    if cond:
        settings += [(SWEEP_LEVEL, dv) for dv in DRIVES]
    return settings


def sine_inputs(cond, freqs, seconds=1.25):
    """The sine batch (batch, samples, features) at the report's levels and drives, per frequency."""
    rows, feats = [], []
    for f in freqs:
        for level, dv in sine_settings(cond):
            s = signals.sine(level, seconds, f)
            rows.append((level, dv, f))
            feats.append(np.stack([s] + ([np.full_like(s, dv)] if cond else []), axis=-1))
    return rows, np.stack(feats)


def circuit_points(circuit, rows, feats):
    out = []
    for (level, dv, f), u in zip(rows, feats):
        gc, tc = signals.gain_and_thd(circuit.process(u[:, 0], u[:, 1] if circuit.conditioned else None), f)
        out.append((level, dv, f, 20 * math.log10(max(gc, 1e-12) / level), tc))
    return out


def rows_passing(points):
    return sum(1 for p in points if all(point_ok(p)))


def run_model(sd, inputs):
    """The model as the engine runs it (PyTorch's LSTM, gate blocks input, forget, cell,
    output), stepped in numpy over a batch: inputs is (batch, samples, features)."""
    w_ih, w_hh = np.asarray(sd["rec.weight_ih_l0"]), np.asarray(sd["rec.weight_hh_l0"])
    b = np.asarray(sd["rec.bias_ih_l0"]) + np.asarray(sd["rec.bias_hh_l0"])
    w_out, b_out = np.asarray(sd["lin.weight"])[0], float(np.asarray(sd["lin.bias"])[0])
    batch, n, _ = inputs.shape
    pre = inputs @ w_ih.T + b              # every input product at once
    h = np.zeros((batch, HIDDEN))
    c = np.zeros((batch, HIDDEN))
    y = np.empty((batch, n))
    sig = lambda v: 1.0 / (1.0 + np.exp(-v))
    for t in range(n):
        z = pre[:, t] + h @ w_hh.T
        i, f, g, o = sig(z[:, :HIDDEN]), sig(z[:, HIDDEN:2 * HIDDEN]), np.tanh(z[:, 2 * HIDDEN:3 * HIDDEN]), sig(z[:, 3 * HIDDEN:])
        c = f * c + i * g
        h = o * np.tanh(c)
        y[:, t] = h @ w_out
    return inputs[..., 0] + y + b_out


def measure(sd, circuit):
    """Held-out ESR, and gain (dB) and THD at the test levels, for the model and its circuit."""
    cond = circuit.conditioned
    x, d = signals.held_out(cond)
    target = circuit.process(x, d if cond else None)
    y = run_model(sd, np.stack([x] + ([d] if cond else []), axis=-1)[None])[0]
    out = dict(esr=esr(y, target), dry=esr(x, target))
    rows, feats = sine_inputs(cond, (110.0,))
    out["points"] = sine_points(run_model(sd, feats), circuit_points(circuit, rows, feats))
    for p in out["points"]:
        del p["freq"]
    return out


def point_ok(p):
    gain_ok = abs(p["gain_model"] - p["gain_circuit"]) <= 1.0
    thd_ok = abs(p["thd_model"] - p["thd_circuit"]) <= 0.2 * p["thd_circuit"]
    return gain_ok, thd_ok


def input_scale(circuit):
    gain = math.sqrt(circuit.gain[0] * circuit.gain[1]) if circuit.conditioned else circuit.gain
    return min(64.0, max(2.0, 2.0 * gain))


# A built unit's gates held open or shut: the pre-activation, and the gate's value there.
BIG = 8.0
OPEN = 1.0 / (1.0 + math.exp(-BIG))
SHUT = 1.0 / (1.0 + math.exp(BIG))


def leg_start(torch, model, circuit, drives=8, edge=40.0, track=0.25, lin_in=0.05, filters=False,
              kappa=0.005):
    """Fresh weights with a mid-hump stage built in. Grown from random weights, the network clips
    the whole input, so the lows distort at small levels where the circuit's (high-passed) leg is
    still clean; no run from such weights unlearned it. Here unit 0 holds the input's low-pass at
    the leg's corner (so input minus it is the leg's high-pass, exactly, one sample late), unit 1
    brings the skipped input down to the output level, and clipper units see the input minus unit 0 at
    `drives` gains spread over the drive range, each taken by its output gate over its share of
    the drive knob (in pairs that cancel outside it). The other units keep their fresh weights,
    their output ten times smaller. Training then fits the tone stage around this.

    With `filters` (LEG_FILTERS), the circuit's linear stages are built in too (filter_units), so
    that these weights follow the circuit before any training."""
    H = HIDDEN
    k = math.tan(math.pi * circuit.leg_hp / SAMPLE_RATE)
    pole, hp_gain = (1.0 - k) / (1.0 + k), 1.0 / (1.0 + k)
    clip_in, big, on = 0.2, BIG, OPEN
    level = circuit.level
    I, F, G, O = 0, H, 2 * H, 3 * H
    wih, whh = model.rec.weight_ih_l0, model.rec.weight_hh_l0
    bih, bhh = model.rec.bias_ih_l0, model.rec.bias_hh_l0
    w_out = model.lin.weight
    with torch.no_grad():
        bhh.zero_()
        model.lin.bias.zero_()
        w_out.mul_(0.1)
        whh[:, 0] = 0.0

        def unit(u):
            for r in (I, F, G, O):
                wih[r + u, :] = 0.0
                whh[r + u, :] = 0.0
                bih[r + u] = 0.0
            w_out[0, u] = 0.0

        unit(0)
        wih[G, 0] = track
        bih[F] = math.log(pole / (1.0 - pole))
        bih[I] = -bih[F]
        bih[O] = big
        unit(1)
        wih[G + 1, 0] = lin_in
        bih[I + 1], bih[F + 1], bih[O + 1] = big, -big, big
        w_out[0, 1] = (level - 1.0) / (lin_in * on * on)
        clippers = drive_clippers(circuit, drives)
        for u, (g, threshold, sign) in enumerate(clippers, start=2):
            unit(u)
            wih[G + u, 0] = g * hp_gain
            whh[G + u, 0] = -g * hp_gain / (track * on)
            clipper_gates(model, u, threshold, clip_in, edge)
            w_out[0, u] = sign * level / clip_in
        if filters:
            clipper_units = {u: sign / clip_in for u, (_, _, sign) in enumerate(clippers, start=2)}
            filter_units(model, circuit, 2 + len(clippers), clipper_units, lin_in, kappa,
                         clean=True, readers=[0] + list(clipper_units))


def drive_clippers(circuit, drives):
    """(gain, threshold, sign) of each clipper unit: a fixed circuit's one gain, or a
    conditioned circuit's `drives` gains spread over its range, each switched in from its
    threshold on and out again by a negative copy from the next one's."""
    if not circuit.conditioned:
        return [(circuit.gain, None, 1.0)]
    lo, hi = circuit.gain
    clippers = []
    for j in range(drives):
        g = lo * (hi / lo) ** (j / (drives - 1))
        clippers.append((g, None if j == 0 else (j - 0.5) / (drives - 1), 1.0))
        if j < drives - 1:
            clippers.append((g, (j + 0.5) / (drives - 1), -1.0))
    return clippers


def grid_matched_gains(clippers, edge):
    """gain -> (input gain, output scale) for each drive gain of `clippers`, so that at each grid
    drive the blend the output gates leave there (mostly its own gain, a few per cent of each
    neighbour's) has the circuit's slope and cubic term: the higher neighbour's cubic term, nearly
    five times its own with five gains over a 1 to 8 range, would otherwise lift the small-signal
    THD by a fifth. Empty for a fixed gain."""
    gains = sorted(set(g for g, _, _ in clippers))
    if len(gains) < 2:
        return {}
    last = len(gains) - 1
    W = np.zeros((len(gains), len(gains)))
    for i in range(len(gains)):
        for g, threshold, sign in clippers:
            open_ = 1.0 if threshold is None else 1.0 / (1.0 + math.exp(-edge * (i / last - threshold)))
            W[i, gains.index(g)] += sign * open_
    g = np.array(gains)
    slope, cubic = np.linalg.solve(W, g), np.linalg.solve(W, g ** 3)
    assert (slope > 0).all() and (cubic > 0).all(), "drive gains too far apart to match"
    g_in = np.sqrt(cubic / slope)
    return {gains[j]: (float(g_in[j]), float(slope[j] / g_in[j])) for j in range(len(gains))}


def clipper_gates(model, u, threshold, clip_in, edge):
    """A clipper unit's gates: input at clip_in (its cell stays where tanh is nearly straight),
    forget shut, output open from the drive threshold on (always, without one)."""
    H = HIDDEN
    bih = model.rec.bias_ih_l0
    bih[u] = math.log(clip_in / (1.0 - clip_in))
    bih[H + u] = -BIG
    if threshold is None:
        bih[3 * H + u] = BIG
    else:
        model.rec.weight_ih_l0[3 * H + u, 1] = edge
        bih[3 * H + u] = -edge * threshold


# The leg start with the circuit's filters, which needs no training (--iterations 0): nine
# drive gains put the knob's middle on one of them, and the tracker, the skipped input and the
# filter states run so small that their own tanh curves add nothing audible: what distorts is
# the clippers alone, as in the circuit.
LEG_FILTERS = dict(drives=9, track=0.002, lin_in=0.005, filters=True, kappa=0.0005)


def filter_units(model, circuit, first, clipper_units, lin_in, kappa, clean, readers):
    """Builds the circuit's linear stages into the units from `first` on, after leg_start or
    clipper_start has built the rest (unit 1 the skipped input, `clipper_units` mapping each
    clipper unit to its share of the clipped signal, `readers` the units that take the input).
    Each stage set is a state-space system x[n+1] = A x[n] + B u[n], y[n] = C x[n] + D u[n], one
    unit per state (state_units), and D u[n] goes straight to the output from the units that
    carry u[n].

    - With `clean` (the leg's clean path): the input stages, the tone stages and the level, fed
      by unit 1, whose own output weight then cancels the skipped input and adds the direct
      term. Without it unit 1's output weight only cancels the skipped input.
    - The tone stages and the level after the clippers, fed by them; their output weights
      become the direct term.
    - The input stages for the readers (the leg's tracker and clippers, or the first clippers):
      they read their output, D x[n] + C (A s[n-1] + B x[n-1]), in place of the raw input.
    The remaining units start silent."""
    G, on = 2 * HIDDEN, OPEN
    skipped = on * on * lin_in  # unit 1's hidden value per unit of input
    wih, whh, w_out = model.rec.weight_ih_l0, model.rec.weight_hh_l0, model.lin.weight
    w_out[0, first:] = 0.0

    def states(system, fed_by):
        nonlocal first
        base = first
        A, B, C, D = state_units(model, base, system, fed_by, kappa)
        first = base + len(A)
        return base, A, B, C, D

    if clean:
        base, _, _, C, D = states(linear_system(circuit.input_filters() + circuit.tone_filters(), circuit.level),
                                  {1: 1.0 / skipped})
        for j, c in enumerate(C):
            w_out[0, base + j] = c / on
        w_out[0, 1] = (D - 1.0) / skipped
    else:
        w_out[0, 1] = -1.0 / skipped

    base, _, _, C, D = states(linear_system(circuit.tone_filters(), circuit.level), clipper_units)
    for j, c in enumerate(C):
        w_out[0, base + j] = c / on
    for u, per in clipper_units.items():
        w_out[0, u] = D * per

    base, A, B, C, D = states(linear_system(circuit.input_filters(), 1.0), {1: 1.0 / skipped})
    CA, CB = C @ A, float(C @ B)
    for u in readers:
        w = float(wih[G + u, 0])
        wih[G + u, 0] = w * D
        for k in range(len(CA)):
            whh[G + u, base + k] += w * CA[k] / on
        whh[G + u, 1] += w * CB / skipped


def state_units(model, base, system, fed_by, kappa):
    """Units from `base` on for a state-space system's states, kept in the units' linear range
    (scaled_states: every state at rms `kappa` for a white input of unit rms), fed by the units
    in `fed_by` (unit: the system's input per unit of that unit's hidden value); returns the
    scaled (A, B, C, D). The gates are held open and the forget gate shut, so that each cell is
    A x[n-1] + B u[n-1] from the previous step's hidden values."""
    H = HIDDEN
    I, F, G, O = 0, H, 2 * H, 3 * H
    on, shut, big = OPEN, SHUT, BIG
    wih, whh = model.rec.weight_ih_l0, model.rec.weight_hh_l0
    bih = model.rec.bias_ih_l0
    A, B, C, D = scaled_states(*system, kappa)
    assert base + len(A) <= H, "not enough units for the circuit's filters"
    for j in range(len(A)):
        r = base + j
        for g in (I, F, G, O):
            wih[g + r, :] = 0.0
            whh[g + r, :] = 0.0
            bih[g + r] = 0.0
        bih[I + r], bih[F + r], bih[O + r] = big, -big, big
        for k in range(len(A)):
            whh[G + r, base + k] = (A[j, k] - (shut if j == k else 0.0)) / (on * on)
        for u, per in fed_by.items():
            whh[G + r, u] = B[j] * per / on
    return A, B, C, D


def clipper_start(torch, model, circuit, drives=None, lin_in=0.005, kappa=0.0005, most_terms=3, tones=False):
    """Weights built from a circuit without a clipped leg, untrained: its input stages as state-space
    units fed by the skipped input (unit 1, whose output weight cancels the skip), the clipping
    curve as a sum of tanh units (clip_terms) at `drives` gains spread over the drive range
    (switched in by the output gates as in leg_start, the edges as wide as the steps, so that
    the knob blends from one gain to the next), and the tone stages and the level as
    state-space units fed by them (filter_units). Seven gains leave room for two tanh terms
    each beside the filters of every single-stage circuit in the catalogue; nine left one,
    which cannot follow a slower curve such as arctan at full level. A second stage (a low-pass
    and another clipper) takes five gains, so that its own curve gets the terms a hard clipper
    needs. With `tones`, each curve is fitted to the gain and THD of sines through it, and each
    drive gain is corrected for the share of its neighbours that the gates leave at its drive
    (grid_matched_gains)."""
    H = HIDDEN
    drives = drives or (5 if circuit.second else 7)
    edge = 5.0 * (drives - 1)
    clip_in, big = 0.2, BIG
    I, F, G, O = 0, H, 2 * H, 3 * H
    wih, whh = model.rec.weight_ih_l0, model.rec.weight_hh_l0
    bih, bhh = model.rec.bias_ih_l0, model.rec.bias_hh_l0
    w_out = model.lin.weight
    states = 2 * (len(circuit.input_filters()) + len(circuit.tone_filters()) + (1 if circuit.second else 0))
    clippers = drive_clippers(circuit, drives)
    top = circuit.gain[1] if circuit.conditioned else circuit.gain
    # the first stage takes what the second's three terms leave, the second the rest
    terms = min(most_terms, (H - 2 - states - (3 if circuit.second else 0)) // len(clippers))
    assert terms >= 1, "not enough units for " + circuit.clipper
    second_terms = H - 2 - states - terms * len(clippers) if circuit.second else 0
    # the loudest input the clippers see: the tones reach 1.4, the input stages lift up to 6 dB
    curve = clip_terms(circuit.clipper, terms, 1.4 * 2.0 * top, clip_in, tones)
    with torch.no_grad():
        for p in (wih, whh, bih, bhh, w_out, model.lin.bias):
            p.zero_()
        wih[G + 1, 0] = lin_in
        bih[I + 1], bih[F + 1], bih[O + 1] = big, -big, big
        clipper_units, u = {}, 2
        matched = grid_matched_gains(clippers, edge) if tones else {}
        for g, threshold, sign in clippers:
            g_in, scale = matched.get(g, (g, 1.0))
            for a, b in curve:
                wih[G + u, 0] = b * g_in
                clipper_gates(model, u, threshold, clip_in, edge)
                clipper_units[u] = sign * scale * a / clip_in
                u += 1
        readers = list(clipper_units)
        if circuit.second:
            # The low-pass between the stages as state units fed by the first clippers; the
            # second stage's units read its output, C A x[n-1] + (C B + D) q[n-1]: the direct
            # term one sample late, the one step this structure cannot take at once.
            kind, gain2, lowpass = circuit.second
            A, B, C, D = state_units(model, u, linear_system([("lp", lowpass, 0.7071)], 1.0), clipper_units, kappa)
            CA, through = C @ A, float(C @ B) + D
            first_stage, base, u = clipper_units, u, u + len(A)
            clipper_units = {}
            for a, b in clip_terms(kind, second_terms, 1.5 * gain2, clip_in, tones):
                clipper_gates(model, u, None, clip_in, edge)
                for k in range(len(CA)):
                    whh[G + u, base + k] = b * gain2 * CA[k] / OPEN
                for v, per in first_stage.items():
                    whh[G + u, v] = b * gain2 * through * per
                clipper_units[u] = a / clip_in
                u += 1
        filter_units(model, circuit, u, clipper_units, lin_in, kappa, clean=False, readers=readers)


def unit_curves(x, b, clip_in):
    """What clipper units with input weights b give for inputs x: a column per unit."""
    return np.tanh(clip_in * np.tanh(x[..., None] * b)) / clip_in


def unit_cubic(a, b, clip_in):
    """The cubic term at 0 of the units' sum, output weights a."""
    return -(a @ b ** 3) * (1.0 + clip_in ** 2) / 3.0


def odd_terms(kind, orders):
    """The clipping curve's odd Taylor terms at 0 of these orders, from a fit over small inputs."""
    small = np.linspace(-0.2, 0.2, 201)
    return np.linalg.lstsq(np.stack([small ** k for k in orders], 1), clip(kind, small), rcond=None)[0]


def clip_terms(kind, terms, top, clip_in, tones=False):
    """(a, b) pairs with sum a tanh(clip_in tanh(b v)) / clip_in (what a clipper unit gives)
    close to the circuit's clipping curve for |v| up to `top`: the slope, the cubic term and
    (from three terms on) the fifth-order term at 0 exactly (they set the small-signal gain and
    THD), the rest by least squares on a grid denser near 0. With `tones`, fitted instead to
    what the ear hears of the curve (tone_clip_terms)."""
    if tones:
        return tone_clip_terms(kind, terms, top, clip_in)
    from scipy import optimize
    v = top * np.sinh(np.linspace(0.0, 4.0, 400)) / np.sinh(4.0)
    f = clip(kind, v)
    slope, cubic, quintic = odd_terms(kind, (1, 3, 5))
    e2 = clip_in ** 2

    def unpack(p):
        return np.exp(p[:terms]), p[terms:]

    def residual(p):
        b, a = unpack(p)
        y = unit_curves(v, b, clip_in) @ a
        taylor = [100.0 * (a @ b - slope), 100.0 * (unit_cubic(a, b, clip_in) - cubic) / max(abs(cubic), 1e-3)]
        if terms >= 3:
            # with a third term the fifth-order one too, which sets the THD a little higher up
            unit_quintic = (a @ b ** 5) * (2.0 / 15.0 + e2 / 3.0 + 2.0 * e2 * e2 / 15.0)
            taylor.append(100.0 * (unit_quintic - quintic) / max(abs(quintic), 1e-3))
        return np.concatenate([(y - f) / (np.abs(f) + 0.05), taylor])

    best = None
    for spread in (1.0, 3.0, 10.0):
        b0 = np.exp(np.linspace(-1.0, 1.0, terms) * math.log(spread)) if terms > 1 else np.ones(1)
        p0 = np.concatenate([np.log(b0), np.full(terms, slope / b0.sum())])
        r = optimize.least_squares(residual, p0, max_nfev=4000)
        if best is None or r.cost < best.cost:
            best = r
    b, a = unpack(best.x)
    return list(zip(a.tolist(), b.tolist()))


def tone_clip_terms(kind, terms, top, clip_in, starts=12):
    """clip_terms fitted to sines through the curve at 40 amplitudes up to `top`: the log ratios
    of their fundamentals and THD to the circuit curve's, with the slope and cubic term at 0
    exact. A curve's higher terms can cancel in many ways; fitted on the curve itself, a cubic
    with hard corners came out a quarter low in THD just past its corners, where the fitted
    tones are within 13 %. Not for a hard clipper: its THD of exactly 0 below the threshold
    drives the fit to a sharp knee at the cost of the gain. Least squares from `starts` seeded
    random starts."""
    from scipy import optimize
    period = np.sin(2.0 * np.pi * np.arange(128) / 128)
    v = np.outer(np.geomspace(0.05, top, 40), period)

    def tones(y):
        p = np.abs(np.fft.rfft(y, axis=-1)) ** 2
        return np.sqrt(p[..., 1]), np.sqrt(p[..., 2:].sum(-1) / p[..., 1])

    floor = 1e-5   # keeps the ratio finite where a curve is straight
    fund_c, thd_c = tones(clip(kind, v))
    slope, cubic = odd_terms(kind, (1, 3))

    def residual(p):
        b, a = np.exp(p[:terms]), p[terms:]
        fund, thd = tones(unit_curves(v, b, clip_in) @ a)
        return np.concatenate([np.log((thd + floor) / (thd_c + floor)) / 0.1, np.log(fund / fund_c) / 0.05,
                               [100.0 * (a @ b - slope), 100.0 * (unit_cubic(a, b, clip_in) - cubic) / max(abs(cubic), 1e-3)]])

    rng = np.random.default_rng(7)
    grid = np.linspace(0.0, top, 200)
    best = None
    for _ in range(starts):
        b0 = np.exp(rng.uniform(-3.0, 1.5, terms))
        a0 = np.linalg.lstsq(unit_curves(grid, b0, clip_in), clip(kind, grid), rcond=None)[0]
        r = optimize.least_squares(residual, np.concatenate([np.log(b0), a0]), max_nfev=400)
        if best is None or r.cost < best.cost:
            best = r
    b, a = np.exp(best.x[:terms]), best.x[terms:]
    return list(zip(a.tolist(), b.tolist()))


def linear_system(stages, level):
    """Biquad stages in series, then a gain, as one state-space system (A, B, C, D)."""
    from scipy import signal as sps
    A, B, C, D = np.zeros((0, 0)), np.zeros(0), np.zeros(0), level
    for stage in stages:
        A2, B2, C2, D2 = sps.tf2ss(*biquad(*stage))
        B2, C2, D2 = B2[:, 0], C2[0], float(D2[0, 0])
        n, m = len(A), len(A2)
        joined = np.zeros((n + m, n + m))
        joined[:n, :n], joined[n:, :n], joined[n:, n:] = A, np.outer(B2, C), A2
        A, B, C, D = joined, np.concatenate([B, B2 * D]), np.concatenate([D2 * C, C2]), D2 * D
    return A, B, C, D


def scaled_states(A, B, C, D, kappa):
    """The same system in balanced coordinates, each state at rms kappa for a white input of unit
    rms and uncorrelated with the others. The cascaded biquads' own (companion) states are nearly
    equal at low corners, so their output and the readers' inputs came out of large terms that
    cancel: in float32 those models strayed from the same network in double precision by up to
    3e-4 rms. Here no sum cancels more than the signal itself asks for: x = T x' with T^-1 P T^-T
    = I for the states' covariance P (each row of A' then has a norm below 1), T rotated so that
    the output's covariance is diagonal too."""
    from scipy import linalg
    P = linalg.solve_discrete_lyapunov(A, np.outer(B, B))
    Q = linalg.solve_discrete_lyapunov(A.T, np.outer(C, C))
    s, V = np.linalg.eigh((P + P.T) / 2.0)
    L = V * np.sqrt(s)
    q, U = np.linalg.eigh(L.T @ Q @ L)
    U = U[:, ::-1]
    U *= np.where(C @ L @ U < 0.0, -1.0, 1.0)    # a fixed sign per state: reruns give the same weights
    T = (L @ U) / kappa
    Ti = np.linalg.inv(T)
    return Ti @ A @ T, Ti @ B, C @ T, D


def document(state, inputs):
    return {
        "model_data": {"model": "SimpleRNN", "input_size": inputs, "skip": 1, "output_size": 1,
                       "unit_type": "LSTM", "num_layers": 1, "hidden_size": HIDDEN, "bias_fl": True},
        "state_dict": state,
    }


def write_json(path, obj):
    with open(path + ".tmp", "w") as f:
        f.write(json.dumps(obj, separators=(",", ":"), allow_nan=False))
    os.replace(path + ".tmp", path)


def plain_state(sd):
    return {k: sd[k].tolist() for k in ("rec.weight_ih_l0", "rec.weight_hh_l0", "rec.bias_ih_l0",
                                          "rec.bias_hh_l0", "lin.weight", "lin.bias")}


def learning_rate(opts, it):
    """Linear warm-up, then a cosine down to lr / 30 at the last iteration."""
    if it < opts.lr_warmup:
        return opts.lr * (it + 1) / opts.lr_warmup
    p = (it - opts.lr_warmup) / max(1, opts.iterations - opts.lr_warmup)
    return opts.lr / 30 + (opts.lr - opts.lr / 30) * 0.5 * (1 + math.cos(math.pi * min(1.0, p)))


def train_slice(args):
    """Trains one model from its checkpoint for up to `opts.slice` iterations and writes the
    checkpoint back, so a run can stop at any slice and go on later with the same result.

    Each sequence starts at a random point of the training phrase: the LSTM runs over a
    warm-up without gradients, then over `opts.chunks` consecutive chunks, one update per chunk,
    the state carried from chunk to chunk (truncated backpropagation through time)."""
    index, name, circuit, opts = args
    import torch
    torch.set_num_threads(1)
    torch.use_deterministic_algorithms(True)
    # Saturated gates drive gradients into denormals, which run a hundred times slower.
    torch.set_flush_denormal(True)
    cond = circuit.conditioned
    inputs = 2 if cond else 1
    ckpt = os.path.join(opts.checkpoints, name + ".pt")

    train_seconds = opts.train_seconds or TRAIN_SECONDS
    x, d = signals.phrase(3000 + index, train_seconds + CHOOSE_SECONDS, cond)
    target = circuit.process(x, d if cond else None)
    split = int(train_seconds * SAMPLE_RATE)
    cols = [x] + ([d] if cond else [])
    u_all = torch.from_numpy(np.stack(cols, axis=-1).astype(np.float32))
    t_all = torch.from_numpy(target.astype(np.float32)).unsqueeze(-1)
    u_train, t_train = u_all[:split], t_all[:split]
    u_choose, t_choose = u_all[split:].unsqueeze(0), t_all[split:].unsqueeze(0)
    tone_batch = opts.tone_batch if opts.tone_seconds > 0 else 0
    if tone_batch:
        xt, dt, tone_k = tone_bank(5000 + index, opts.tone_seconds, cond, opts.tone_top, opts.drive_ends)
        tt = circuit.process(xt, dt if cond else None)
        u_tones = torch.from_numpy(np.stack([xt] + ([dt] if cond else []), axis=-1).astype(np.float32))
        t_tones = torch.from_numpy(tt.astype(np.float32)).unsqueeze(-1)
        harmonics = torch.arange(1, 11)
    if opts.choose_sines:
        sine_rows, sine_feats = sine_inputs(cond, CHOOSE_FREQS)
        sine_circuit = circuit_points(circuit, sine_rows, sine_feats)
        sine_u = torch.from_numpy(sine_feats.astype(np.float32))

    torch.manual_seed(1000 + index)
    model = make_model(torch, inputs)
    weight_ih = [model.rec.weight_ih_l0]
    others = [p for n, p in model.named_parameters() if n != "rec.weight_ih_l0"]
    opt = torch.optim.Adam([{"params": weight_ih, "lr": opts.lr * opts.input_lr},
                            {"params": others, "lr": opts.lr}])

    def choose_error():
        with torch.no_grad():
            y = model(u_choose)
            return float(torch.sum((y - t_choose) ** 2) / (torch.sum(t_choose ** 2) + 1e-9))

    def choose_fails():
        """Gain/THD points outside the report's tolerances, on sines of other frequencies."""
        if not opts.choose_sines:
            return 0
        with torch.no_grad():
            ys = model(sine_u)[..., 0].double().numpy()
        return len(sine_circuit) - rows_passing(sine_points(ys, sine_circuit))

    def sequence_loss(y, t):
        """The plain error-to-signal ratio over the batch, mixed (--seq-norm) with the mean of
        the ratio per sequence, which weighs a quiet sequence as much as a loud one."""
        err = (y - t) ** 2
        plain = torch.sum(err) / (torch.sum(t ** 2) + 1e-9)
        if not opts.seq_norm:
            return plain
        floor = t.shape[1] * opts.seq_floor ** 2
        per = torch.mean(torch.sum(err, dim=(1, 2)) / (torch.sum(t ** 2, dim=(1, 2)) + floor))
        return (1.0 - opts.seq_norm) * plain + opts.seq_norm * per

    def tone_loss(y, t, k):
        """Per tone: the error-to-signal ratio of the chunk, and the squared log ratios of the
        fundamental's level and of the THD (harmonics 2 to 10) to the circuit's, from the chunk's
        spectrum (whole periods). THD below --thd-floor counts as --thd-floor."""
        err = torch.sum((y - t) ** 2, dim=(1, 2)) / (torch.sum(t ** 2, dim=(1, 2)) + 1e-9)
        bins = k[:, None] * harmonics[None, :]
        def powers(v):
            spec = torch.fft.rfft(v[..., 0], dim=1)
            return torch.gather(spec.real, 1, bins) ** 2 + torch.gather(spec.imag, 1, bins) ** 2
        pm, pt = powers(y), powers(t)
        floor = opts.thd_floor ** 2 * pt[:, 0] + 1e-20
        log_gain = torch.log(pm[:, 0] + 1e-20) - torch.log(pt[:, 0] + 1e-20)
        log_thd = (torch.log(pm[:, 1:].sum(1) + floor) - torch.log(pm[:, 0] + 1e-20)
                   - torch.log(pt[:, 1:].sum(1) + floor) + torch.log(pt[:, 0] + 1e-20))
        return torch.mean(err), torch.mean(0.25 * (log_gain ** 2 + log_thd ** 2))

    if os.path.exists(ckpt):
        c = torch.load(ckpt)
        model.load_state_dict(c["model"])
        opt.load_state_dict(c["opt"])
        rng = np.random.default_rng()
        rng.bit_generator.state = c["rng"]
        it, best, best_state, curve = c["it"], c["best"], c["best_state"], c["curve"]
        best_fails, esr_cap = c.get("best_fails", 0), c.get("esr_cap", math.inf)
    else:
        rng = np.random.default_rng(2000 + index)
        if opts.start == "shipped" and os.path.exists(os.path.join(opts.start_dir, name + ".json")):
            with open(os.path.join(opts.start_dir, name + ".json")) as f:
                sd = json.load(f)["state_dict"]
            model.load_state_dict({k: torch.tensor(v, dtype=torch.float32) for k, v in sd.items()})
        elif opts.start in ("leg", "leg-filters"):
            assert circuit.leg_hp, name + " has no clipped leg"
            leg_start(torch, model, circuit, **(LEG_FILTERS if opts.start == "leg-filters" else {}))
        elif opts.start == "built":
            assert not circuit.leg_hp, name + " has a clipped leg (--start leg-filters)"
            # seven drive gains with two tanh terms each, or five with three: what the choosing
            # signals (the sines with --choose-sines, then the phrase) prefer
            built = []
            for drives in ((5,) if circuit.second or not circuit.conditioned else (7, 5)):
                clipper_start(torch, model, circuit, drives=drives, tones=opts.fit_tones)
                built.append(((choose_fails(), choose_error()), copy.deepcopy(model.state_dict())))
            model.load_state_dict(min(built, key=lambda b: b[0])[1])
        else:
            # The audio column of the input weights starts at the circuit's gain: grown from
            # the default (about 0.16) at Adam's pace it would take thousands of steps.
            with torch.no_grad():
                model.rec.weight_ih_l0[:, 0] *= input_scale(circuit)
                if opts.chrono:
                    # Forget gates spread over time constants of 1 to `chrono` samples, input
                    # gates the complement: the circuits' filters (a 25 Hz high-pass holds
                    # about 300 samples) need such memories from the start, and grown from
                    # the default (about 2 samples) they take thousands of steps.
                    b_f = torch.log(1.0 + (opts.chrono - 1.0) * torch.rand(HIDDEN))
                    for b in (model.rec.bias_ih_l0, model.rec.bias_hh_l0):
                        b[:2 * HIDDEN] = 0.0
                    model.rec.bias_ih_l0[HIDDEN:2 * HIDDEN] = b_f
                    model.rec.bias_ih_l0[:HIDDEN] = -b_f
        it, best, best_fails = 0, choose_error(), choose_fails()
        # with --choose-sines a checkpoint may trade a little of the choosing error for points
        esr_cap = max(best * (1.0 + opts.esr_slack), best + opts.esr_margin) if opts.choose_sines else math.inf
        best_state = copy.deepcopy(model.state_dict())
        curve = [(0, None, best, best_fails)]

    started = time.time()
    stop = min(opts.until or opts.iterations, it + opts.slice)
    seq = opts.warmup + opts.chunks * opts.chunk
    loss_sum, loss_n = 0.0, 0
    while it < stop:
        starts = rng.integers(0, split - seq, opts.batch)
        idx = torch.from_numpy(starts[:, None] + np.arange(seq)[None, :])
        u_seq, t_seq = u_train[idx], t_train[idx]
        if tone_batch:
            # whole sequences inside one tone, past its fade-in and the circuit's settling
            which = rng.integers(0, len(tone_k), tone_batch)
            offs = rng.integers(opts.warmup, TONE_SAMPLES - TONE_FADE - seq + 1, tone_batch)
            tidx = torch.from_numpy((which * TONE_SAMPLES + offs)[:, None] + np.arange(seq)[None, :])
            u_seq, t_seq = torch.cat([u_seq, u_tones[tidx]]), torch.cat([t_seq, t_tones[tidx]])
            k_seq = torch.from_numpy(tone_k[which])
        with torch.no_grad():
            _, state = model.rec(u_seq[:, :opts.warmup])
        for k in range(opts.chunks):
            if it >= stop:
                break
            lo = opts.warmup + k * opts.chunk
            u, t = u_seq[:, lo:lo + opts.chunk], t_seq[:, lo:lo + opts.chunk]
            h, state = model.rec(u, state)
            y = u[..., :1] + model.lin(h)
            b = opts.batch
            loss = sequence_loss(y[:b], t[:b])
            if tone_batch:
                tone_esr, tone_spec = tone_loss(y[b:], t[b:], k_seq)
                loss = loss + opts.tone_weight * tone_esr + opts.thd_weight * tone_spec
            opt.zero_grad()
            loss.backward()
            torch.nn.utils.clip_grad_norm_(model.parameters(), 1.0)
            lr = learning_rate(opts, it)
            opt.param_groups[0]["lr"] = lr * opts.input_lr
            opt.param_groups[1]["lr"] = lr
            opt.step()
            state = tuple(s.detach() for s in state)
            it += 1
            loss_sum, loss_n = loss_sum + float(loss), loss_n + 1
            if it % opts.check == 0 or it == opts.iterations:
                e, fails = choose_error(), choose_fails()
                curve.append((it, loss_sum / loss_n, e, fails))
                loss_sum, loss_n = 0.0, 0
                if e <= esr_cap and (fails < best_fails or (fails == best_fails and e < best)):
                    best, best_fails = e, fails
                    best_state = copy.deepcopy(model.state_dict())
    torch.save(dict(model=model.state_dict(), opt=opt.state_dict(), rng=rng.bit_generator.state,
                    it=it, best=best, best_state=best_state, curve=curve, best_fails=best_fails,
                    esr_cap=esr_cap), ckpt + ".tmp")
    os.replace(ckpt + ".tmp", ckpt)
    write_json(os.path.join(opts.checkpoints, name + ".json"), document(plain_state(best_state), inputs))
    return dict(index=index, name=name, it=it, best=best, best_fails=best_fails,
                seconds=time.time() - started, last=curve[-1])


def measure_shipped(folder=OUT_DIR):
    """Measures every document in resources/ against its circuit (the report's figures)."""
    results = []
    for index, (name, display, circuit) in enumerate(MODELS):
        with open(os.path.join(folder, name + ".json")) as f:
            r = measure(json.load(f)["state_dict"], circuit)
        r.update(index=index, name=name, display=display or name.replace("_", " "),
                 inputs=2 if circuit.conditioned else 1)
        results.append(r)
    return results


def percent(v):
    return f"{100 * v:.2f}" if v >= 1e-3 else f"{100 * v:.2g}"


def write_report(results, notes):
    esrs = [r["esr"] for r in results]
    lines = [
        "# Overdrive model training report",
        "",
        "Written by `train.py --report` from the shipped documents (do not edit by hand). Each model:",
        "one LSTM layer of 40 units and a dense output added to the input, trained on the circuit",
        "named in `catalogue.py` or built from it (`--start leg-filters` and `built`, below).",
        "Everything below is measured on signals never trained on: the fixed held-out phrase of",
        "`signals.py` (the one the C++ test rebuilds) and 110 Hz sines. Checkpoints are chosen on",
        "other signals; `--ship` compares a run's weights with the current document on these figures",
        "(ESR bounds, points that pass) and keeps the better.",
        "",
    ] + notes + [
        "",
        f"Held-out ESR (error-to-signal ratio, 0 is perfect): median {statistics.median(esrs):.4f},"
        f" worst {max(esrs):.4f}; 'before' is the ESR of the document the last run started from,"
        " 'dry' the ESR of the unprocessed input against the circuit, 'points' the gain/THD points"
        " below that pass (before the last run in brackets).",
        "",
        "| index | file | display name | inputs | ESR | before | dry ESR | points | weights |",
        "|---|---|---|---|---|---|---|---|---|",
    ]
    for r in results:
        before = f"{r['before']:.4f}" if "before" in r else "-"
        ok = f"{rows_passing(r['points'])} of {len(r['points'])}"
        ok += f" ({r['rows_before']})" if "rows_before" in r else ""
        lines.append(f"| {r['index']} | {r['name']}.json | {r['display']} | {r['inputs']} | "
                     f"{r['esr']:.4f} | {before} | {r['dry']:.4f} | {ok} | {r.get('source', '-')} |")
    lines += [
        "",
        "## Gain and THD against the circuit",
        "",
        "110 Hz sine at the amplitude given (a conditioned model at drive 0.5, then its drive sweep",
        f"at amplitude {SWEEP_LEVEL}); gain of the fundamental in dB, THD over harmonics 2 to 10 in %.",
        "'ok' marks gain within 1 dB and THD within 20 % (relative) of the circuit.",
        "",
        "| index | amplitude | drive | gain model | gain circuit | THD model | THD circuit | ok |",
        "|---|---|---|---|---|---|---|---|",
    ]
    for r in results:
        for p in r["points"]:
            g, t = point_ok(p)
            mark = "yes" if g and t else ("gain" if g else ("THD" if t else "no"))
            mark = mark if mark == "yes" else f"only {mark}" if mark in ("gain", "THD") else "no"
            lines.append(f"| {r['index']} | {p['level']} | {'-' if p['drive'] is None else p['drive']} | "
                         f"{p['gain_model']:+.2f} | {p['gain_circuit']:+.2f} | {percent(p['thd_model'])} | "
                         f"{percent(p['thd_circuit'])} | {mark} |")
    points = [point_ok(p) for r in results for p in r["points"]]
    lines += ["", f"Gain within 1 dB at {sum(g for g, _ in points)} of {len(points)} points; THD within 20 % at "
                  f"{sum(t for _, t in points)} of {len(points)}; both at {sum(g and t for g, t in points)}."]
    with open(REPORT, "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--iterations", type=int, default=4000, help="updates per model")
    ap.add_argument("--slice", type=int, default=400, help="updates per model between checkpoints")
    ap.add_argument("--until", type=int, default=0,
                    help="stop each model after this many updates (0: --iterations); a later run with another"
                         " --iterations goes on from there with that run's learning-rate schedule")
    ap.add_argument("--batch", type=int, default=32)
    ap.add_argument("--chunk", type=int, default=1024, help="samples per update")
    ap.add_argument("--chunks", type=int, default=8, help="consecutive chunks per sequence")
    ap.add_argument("--warmup", type=int, default=1024, help="samples run without gradients first")
    ap.add_argument("--lr", type=float, default=3e-3)
    ap.add_argument("--train-seconds", type=float, default=0.0,
                    help="seconds of training phrase (0: the default); a longer phrase for models that overfit")
    ap.add_argument("--tone-seconds", type=float, default=0.0,
                    help="seconds of steady training tones (0: none), sampled --tone-batch sequences per update")
    ap.add_argument("--tone-batch", type=int, default=16)
    ap.add_argument("--tone-top", type=float, default=1.0,
                    help="loudest tone level (above 1.0 the report's full level lies inside the range)")
    ap.add_argument("--drive-ends", type=float, default=0.0,
                    help="share of the tones whose constant drive is 0 or 1")
    ap.add_argument("--tone-weight", type=float, default=1.0, help="weight of the tones' per-sequence ESR")
    ap.add_argument("--thd-weight", type=float, default=0.1, help="weight of the tones' gain and THD term")
    ap.add_argument("--thd-floor", type=float, default=1e-4,
                    help="THD below this (relative) counts as this in the gain/THD term: what no model reaches")
    ap.add_argument("--seq-norm", type=float, default=0.0,
                    help="share of the per-sequence ESR in the phrase loss (0: the plain ESR over the batch)")
    ap.add_argument("--seq-floor", type=float, default=0.003,
                    help="rms below which a sequence's ESR is no longer normalised (per-sequence loss)")
    ap.add_argument("--choose-sines", action="store_true",
                    help="checkpoints chosen first on gain/THD points of 74 and 164 Hz sines, then on the choosing error")
    ap.add_argument("--esr-slack", type=float, default=0.15,
                    help="with --choose-sines: the choosing error may rise this much (relative) above the start")
    ap.add_argument("--esr-margin", type=float, default=0.003,
                    help="with --choose-sines: ... or this much (absolute), whichever is more")
    ap.add_argument("--lr-warmup", type=int, default=100)
    ap.add_argument("--input-lr", type=float, default=3.0, help="learning-rate factor of the input weights")
    ap.add_argument("--check", type=int, default=200, help="updates between checks of the choosing error")
    ap.add_argument("--start", choices=("shipped", "scratch", "leg", "leg-filters", "built"), default="shipped",
                    help="first weights: the documents in --start-dir, fresh ones, fresh ones with"
                         " the mid-hump stage built in (leg_start), with the circuit's filters built in"
                         " as well (LEG_FILTERS), or a circuit without a leg built whole (clipper_start)")
    ap.add_argument("--fit-tones", action="store_true",
                    help="--start built: clipping curves fitted to sines through them, drive gains"
                         " matched at the grid drives (tone_clip_terms, grid_matched_gains)")
    ap.add_argument("--start-dir", default=OUT_DIR)
    ap.add_argument("--chrono", type=float, default=0.0,
                    help="fresh weights: forget-gate time constants up to this many samples (0: the default)")
    ap.add_argument("--checkpoints", default=os.path.join(HERE, "checkpoints"))
    ap.add_argument("--only", default=None, help="comma-separated file names or indexes")
    ap.add_argument("--out", default=OUT_DIR)
    ap.add_argument("--ship", action="store_true",
                    help="write into --out, per model, the checkpoint's weights where better than the current document (better())")
    ap.add_argument("--worst", type=float, default=0.0499, help="--ship: the largest held-out ESR a model may ship with")
    ap.add_argument("--median", type=float, default=0.0199, help="--ship: the largest median held-out ESR of the set")
    ap.add_argument("--esr-tie", type=float, default=0.0,
                    help="--ship: as many points pass and the ESR at most this much (relative) higher also ships:"
                         " for built weights rebuilt better conditioned, whose ESR moves only in its last digits")
    ap.add_argument("--results", default=None, help="--ship writes every measurement here (JSON); --report reads them")
    ap.add_argument("--report", action="store_true", help="only measure the shipped documents and write the report")
    ap.add_argument("--notes", default=None, help="with --report: a file of lines on how the set was trained")
    opts = ap.parse_args()
    if opts.report:
        report(opts.notes, opts.results)
        return
    only = None if opts.only is None else set(opts.only.split(","))
    chosen = [(i, name, circuit) for i, (name, _, circuit) in enumerate(MODELS)
              if only is None or name in only or str(i) in only]
    if opts.ship:
        ship(chosen, opts)
        return
    # Only whole sequences are trained, so that a slice ends where a sequence does.
    assert opts.slice % opts.chunks == 0 and opts.iterations % opts.chunks == 0 and opts.until % opts.chunks == 0
    os.makedirs(opts.checkpoints, exist_ok=True)
    train_all(chosen, opts)


def train_all(chosen, opts):
    """Trains every chosen model in slices, always going on with the model that has had the
    fewest updates. A model's result does not depend on the order: each slice starts from that
    model's checkpoint alone."""
    import torch
    done, written = {}, set()
    for i, name, _ in chosen:
        p = os.path.join(opts.checkpoints, name + ".pt")
        done[i] = torch.load(p)["it"] if os.path.exists(p) else 0
        if os.path.exists(p):
            written.add(i)
    busy = set()
    started = time.time()
    ctx = mp.get_context("spawn")
    with ctx.Pool(opts.jobs, maxtasksperchild=1) as pool:
        pending = {}
        while True:
            for i, name, circuit in sorted(chosen, key=lambda m: (done[m[0]], m[0])):
                if len(pending) >= opts.jobs:
                    break
                # with --iterations 0 each model still gets one slice: its first weights as they are
                if i not in busy and (done[i] < (opts.until or opts.iterations) or i not in written):
                    busy.add(i)
                    pending[i] = pool.apply_async(train_slice, ((i, name, circuit, opts),))
            if not pending:
                break
            time.sleep(1.0)
            for i in [i for i, r in pending.items() if r.ready()]:
                r = pending.pop(i).get()
                busy.discard(i)
                written.add(i)
                done[i] = r["it"]
                print(f"{r['index']:2d} {r['name']:30s} it {r['it']:5d} choose {r['best']:.4f} fails {r['best_fails']}"
                      f" last {r['last']} ({r['seconds']:.0f} s, {(time.time() - started) / 60:.1f} min)", flush=True)


def compare(args):
    """The held-out measurements of the current document and of the checkpoint's best weights."""
    i, name, circuit, opts = args
    with open(os.path.join(opts.out, name + ".json")) as f:
        old = measure(json.load(f)["state_dict"], circuit)
    cand = os.path.join(opts.checkpoints, name + ".json")
    if not os.path.exists(cand):
        return old, None
    with open(cand) as f:
        return old, measure(json.load(f)["state_dict"], circuit)


def better(old, new, others, opts):
    """Whether the new weights ship: the held-out ESR stays within --worst, the median of the
    set (others: the ESRs of the other models) within --median, no fewer gain/THD points pass,
    and either more pass or the ESR is lower (with --esr-tie: not more than that much higher)."""
    rows_old, rows_new = rows_passing(old["points"]), rows_passing(new["points"])
    if new["esr"] > opts.worst or statistics.median(others + [new["esr"]]) > opts.median:
        return False
    return rows_new > rows_old or (rows_new == rows_old and new["esr"] < old["esr"] * (1.0 + opts.esr_tie))


def ship(chosen, opts):
    """Per model (in menu order), the checkpoint's best weights go into --out where they are
    better than the current document (better())."""
    results = []
    if opts.results and os.path.exists(opts.results):
        with open(opts.results) as f:
            results = [r for r in json.load(f) if r["index"] not in {i for i, _, _ in chosen}]
    with mp.get_context("spawn").Pool(opts.jobs) as pool:
        measured = pool.map(compare, [(i, name, circuit, opts) for i, name, circuit in chosen])
    missing = [(i, n, c) for i, (n, _, c) in enumerate(MODELS)
               if i not in {r["index"] for r in results} and i not in {m[0] for m in chosen}]
    assert not missing, "--results must hold the models not shipped now: " + ",".join(n for _, n, _ in missing)
    current = {r["index"]: r["esr"] for r in results}
    current.update({i: r["esr"] for (i, _, _), (r, _) in zip(chosen, measured)})
    for (i, name, circuit), (r, rn) in zip(chosen, measured):
        r["source"] = "kept"
        if rn is not None:
            rn["before"], rn["rows_before"] = r["esr"], rows_passing(r["points"])
            others = [e for j, e in current.items() if j != i]
            if better(r, rn, others, opts):
                current[i] = rn["esr"]
                with open(os.path.join(opts.checkpoints, name + ".json")) as f:
                    write_json(os.path.join(opts.out, name + ".json"), json.load(f))
                rn["source"] = "new"
                r = rn
            else:
                r["before"], r["candidate"] = r["esr"], rn["esr"]
                r["rows_before"], r["rows_candidate"] = rows_passing(r["points"]), rows_passing(rn["points"])
        r.update(index=i, name=name, display=MODELS[i][1] or name.replace("_", " "),
                 inputs=2 if circuit.conditioned else 1)
        print(f"{i:2d} {name:30s} ESR {r.get('before', r['esr']):.4f} -> {r['esr']:.4f}"
              f" candidate {r.get('candidate', r['esr']):.4f} rows {rows_passing(r['points'])}"
              f" of {len(r['points'])} ({r['source']})", flush=True)
        results.append(r)
    results.sort(key=lambda r: r["index"])
    esrs = [r["esr"] for r in results]
    print(f"median {statistics.median(esrs):.4f} worst {max(esrs):.4f}", flush=True)
    if opts.results:
        with open(opts.results, "w") as f:
            json.dump(results, f, indent=1)


def report(notes_file, results_file=None):
    notes = open(notes_file).read().rstrip("\n").split("\n") if notes_file else []
    if results_file:
        with open(results_file) as f:
            results = json.load(f)
    else:
        results = measure_shipped()
    write_report(results, notes)


if __name__ == "__main__":
    main()
