#!/usr/bin/python3
"""Trains the 37 built-in overdrive models of Vornax from scratch and writes them as model
documents into resources/vornax/overdrive_models/, with a report of the training errors.

Reproducible: every signal and every model is seeded. CPU only, Debian's python3-torch,
python3-numpy and python3-scipy.

    /usr/bin/python3 tools/overdrive-models/train.py [--jobs 4] [--iterations 300] [--only NAME]
"""

import argparse
import copy
import json
import multiprocessing as mp
import os
import sys
import time

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from catalogue import MODELS  # noqa: E402
from circuits import SAMPLE_RATE  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT_DIR = os.path.join(ROOT, "resources", "vornax", "overdrive_models")
REPORT = os.path.join(HERE, "training-report.md")
HIDDEN = 40


# ---------------------------------------------------------------- training signals

def bass_phrase(rng, seconds, conditioned):
    """Bass-synth-like notes (saw, square, pulse, sine) with decays and filter sweeps,
    plus a few noise bursts; level and (for conditioned models) drive vary per note."""
    n = int(seconds * SAMPLE_RATE)
    x = np.zeros(n)
    drive = np.zeros(n)
    pos = 0
    while pos < n:
        length = int(rng.uniform(0.08, 0.5) * SAMPLE_RATE)
        end = min(n, pos + length)
        t = np.arange(end - pos) / SAMPLE_RATE
        f0 = 27.5 * 2.0 ** rng.uniform(0, 4.2)
        phase = (f0 * t + rng.uniform()) % 1.0
        kind = rng.integers(0, 5)
        if kind == 0:
            w = 2.0 * phase - 1.0
        elif kind == 1:
            w = np.where(phase < 0.5, 1.0, -1.0)
        elif kind == 2:
            w = np.where(phase < rng.uniform(0.1, 0.4), 1.0, -1.0)
        elif kind == 3:
            w = np.sin(2 * np.pi * phase)
        else:
            w = rng.standard_normal(len(t)) * 0.5
        # one-pole lowpass with a decaying cutoff, like a bass-line filter envelope
        fc = rng.uniform(200, 6000) * np.exp(-t * rng.uniform(1, 20)) + rng.uniform(80, 400)
        alpha = 1.0 - np.exp(-2 * np.pi * fc / SAMPLE_RATE)
        y = np.empty_like(w)
        s = 0.0
        for i in range(len(w)):
            s += alpha[i] * (w[i] - s)
            y[i] = s
        env = np.exp(-t * rng.uniform(0.5, 12.0))
        env *= np.minimum(1.0, t / 0.002)
        if conditioned:
            level = 10.0 ** rng.uniform(np.log10(0.05), np.log10(1.0))
        else:
            level = 10.0 ** rng.uniform(np.log10(0.01), np.log10(1.5))
        x[pos:end] = y * env * level
        drive[pos:end] = rng.uniform(0.0, 1.0)
        pos = end + int(rng.uniform(0.0, 0.05) * SAMPLE_RATE)
    # drive moves smoothly between notes, as a smoothed knob would
    k = int(0.02 * SAMPLE_RATE)
    drive = np.convolve(drive, np.ones(k) / k, mode="same")
    return x.astype(np.float64), np.clip(drive, 0.0, 1.0)


# ---------------------------------------------------------------- model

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


def esr(torch, y, target, pre_emphasis):
    if pre_emphasis:
        y = y[:, 1:] - 0.85 * y[:, :-1]
        target = target[:, 1:] - 0.85 * target[:, :-1]
    return torch.sum((y - target) ** 2) / (torch.sum(target ** 2) + 1e-9)


def train_one(args):
    index, name, display, circuit, iterations, threads, opts_seg, opts_lr, opts_check = args
    import torch
    torch.set_num_threads(threads)
    torch.manual_seed(1000 + index)
    rng = np.random.default_rng(2000 + index)
    conditioned = circuit.conditioned
    inputs = 2 if conditioned else 1

    x, drive = bass_phrase(rng, 13.0, conditioned)
    target = circuit.process(x, drive if conditioned else None)
    split = int(10.0 * SAMPLE_RATE)

    def features(a, b):
        cols = [a] + ([b] if conditioned else [])
        return np.stack(cols, axis=-1).astype(np.float32)

    u_train = torch.from_numpy(features(x[:split], drive[:split]))
    t_train = torch.from_numpy(target[:split].astype(np.float32)).unsqueeze(-1)
    # 1.5 s choose the weights kept, the last 1.5 s measure them (never seen in the choice)
    held = int(11.5 * SAMPLE_RATE)
    u_val = torch.from_numpy(features(x[split:held], drive[split:held])).unsqueeze(0)
    t_val = torch.from_numpy(target[split:held].astype(np.float32)).reshape(1, -1, 1)
    u_test = torch.from_numpy(features(x[held:], drive[held:])).unsqueeze(0)
    t_test = torch.from_numpy(target[held:].astype(np.float32)).reshape(1, -1, 1)

    model = make_model(torch, inputs)
    opt = torch.optim.Adam(model.parameters(), lr=opts_lr)
    sched = torch.optim.lr_scheduler.CosineAnnealingLR(opt, iterations, eta_min=opts_lr / 20)
    seg, warm, batch = opts_seg, opts_seg // 8, 48

    def validate():
        with torch.no_grad():
            y = model(u_val)
            return float(esr(torch, y[:, warm:], t_val[:, warm:], False)), y

    # The weights with the lowest validation error seen so far are the ones kept: short
    # runs on small data wander, and an unlucky last step must not decide the model.
    best_esr, _ = validate()
    best_state = copy.deepcopy(model.state_dict())
    started = time.time()
    for it in range(1, iterations + 1):
        starts = rng.integers(0, split - seg, batch)
        u = torch.stack([u_train[s:s + seg] for s in starts])
        t = torch.stack([t_train[s:s + seg] for s in starts])
        y = model(u)
        loss = esr(torch, y[:, warm:], t[:, warm:], True) \
            + 0.1 * torch.mean((y[:, warm:].mean(1) - t[:, warm:].mean(1)) ** 2)
        opt.zero_grad()
        loss.backward()
        torch.nn.utils.clip_grad_norm_(model.parameters(), 1.0)
        opt.step()
        sched.step()
        if it % opts_check == 0 or it == iterations:
            val, _ = validate()
            if val < best_esr:
                best_esr = val
                best_state = copy.deepcopy(model.state_dict())

    model.load_state_dict(best_state)
    with torch.no_grad():
        y = model(u_test)
        val_esr = float(esr(torch, y[:, warm:], t_test[:, warm:], False))
        val_esr_pe = float(esr(torch, y[:, warm:], t_test[:, warm:], True))
        dry_esr = float(esr(torch, u_test[:, warm:, :1], t_test[:, warm:], False))

    sd = model.state_dict()
    state = {
        "rec.weight_ih_l0": sd["rec.weight_ih_l0"].tolist(),
        "rec.weight_hh_l0": sd["rec.weight_hh_l0"].tolist(),
        "rec.bias_ih_l0": sd["rec.bias_ih_l0"].tolist(),
        "rec.bias_hh_l0": sd["rec.bias_hh_l0"].tolist(),
        "lin.weight": sd["lin.weight"].tolist(),
        "lin.bias": sd["lin.bias"].tolist(),
    }
    doc = {
        "model_data": {
            "model": "SimpleRNN",
            "input_size": inputs,
            "skip": 1,
            "output_size": 1,
            "unit_type": "LSTM",
            "num_layers": 1,
            "hidden_size": HIDDEN,
            "bias_fl": True,
        },
        "state_dict": state,
    }
    text = json.dumps(doc, separators=(",", ":"), allow_nan=False)
    path = os.path.join(OUT_DIR, name + ".json")
    with open(path + ".tmp", "w") as f:
        f.write(text)
    os.replace(path + ".tmp", path)
    return dict(index=index, name=name, display=display, inputs=inputs, esr=val_esr,
                esr_pe=val_esr_pe, dry=dry_esr, seconds=time.time() - started, size=len(text))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--threads", type=int, default=2)
    ap.add_argument("--iterations", type=int, default=300)
    ap.add_argument("--segment", type=int, default=512)
    ap.add_argument("--lr", type=float, default=5e-3)
    ap.add_argument("--check", type=int, default=50, help="iterations between validation checks")
    ap.add_argument("--only", default=None, help="comma-separated file names (no report is written)")
    opts = ap.parse_args()
    os.makedirs(OUT_DIR, exist_ok=True)

    only = None if opts.only is None else set(opts.only.split(","))
    work = [(i, name, display or name.replace("_", " "), circuit, opts.iterations, opts.threads,
             opts.segment, opts.lr, opts.check)
            for i, (name, display, circuit) in enumerate(MODELS)
            if only is None or name in only]
    started = time.time()
    ctx = mp.get_context("spawn")
    with ctx.Pool(opts.jobs) as pool:
        results = []
        for r in pool.imap_unordered(train_one, work):
            print(f"{r['index']:2d} {r['name']:32s} ESR {r['esr']:.4f} ({r['seconds']:.0f} s)", flush=True)
            results.append(r)
    results.sort(key=lambda r: r["index"])
    total = time.time() - started
    if opts.only is not None:
        return

    lines = [
        "# Overdrive model training report",
        "",
        "Written by `train.py` (do not edit by hand). Each model: one LSTM layer of 40 units and a",
        "dense output added to the input, trained from scratch on 10 s of synthetic bass phrases",
        "through the circuit named in `catalogue.py`, with 3 further seconds held out: the first",
        "1.5 s choose which weights are kept, the last 1.5 s (used neither in training nor in",
        "choosing) give the errors below.",
        "",
        f"Iterations per model: {opts.iterations} (batches of 48 segments of {opts.segment} samples,"
        f" Adam from learning rate {opts.lr} on a cosine schedule); the weights kept are those with the",
        f"lowest error on the choosing signal, checked every {opts.check} iterations and before training.",
        f"Wall time for the whole set: {total / 60:.1f} min with {opts.jobs} jobs x {opts.threads} threads.",
        "",
        "ESR = error-to-signal ratio on the test signal (0 is perfect); 'pre-emph.' is the",
        "same with the 0.85 first-order pre-emphasis the training loss uses; 'dry' is the ESR of",
        "the unprocessed input against the circuit's output, for comparison.",
        "",
        "| index | file | display name | inputs | ESR | ESR pre-emph. | dry ESR |",
        "|---|---|---|---|---|---|---|",
    ]
    for r in results:
        lines.append(f"| {r['index']} | {r['name']}.json | {r['display']} | {r['inputs']} | "
                     f"{r['esr']:.4f} | {r['esr_pe']:.4f} | {r['dry']:.4f} |")
    with open(REPORT, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
