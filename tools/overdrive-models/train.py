#!/usr/bin/python3
"""Trains the 37 built-in overdrive models of Vornax from scratch and writes them as model
documents into resources/vornax/overdrive_models/, with a report that measures each model
against its circuit (held-out ESR, gain and THD at four levels, the drive sweep).

Reproducible: every signal and every model is seeded, PyTorch runs single-threaded with
deterministic algorithms, so a rerun on the same machine and library versions gives the
same documents. CPU only, Debian's python3-torch, python3-numpy and python3-scipy.

    nice /usr/bin/python3 tools/overdrive-models/train.py [--jobs 4] [--iterations N] [--only NAME]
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
from circuits import SAMPLE_RATE  # noqa: E402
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


def training_loss(torch, y, t, segment_weight):
    """Error-to-signal ratio of the batch (what the report measures), plus the same ratio per
    segment so that quiet notes count too: the small-signal gain lives there. No
    pre-emphasis: it would hide the fundamental of bass notes (down 17 dB at 100 Hz)."""
    err = torch.sum((y - t) ** 2, dim=(1, 2))
    energy = torch.sum(t ** 2, dim=(1, 2))
    whole = torch.sum(err) / (torch.sum(energy) + 1e-9)
    floor = 1e-3 * torch.mean(energy) + 1e-9
    per_segment = torch.mean(err / (energy + floor))
    return whole + segment_weight * per_segment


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
    out = dict(esr=esr(y, target), dry=esr(x, target), points=[])
    settings = [(lv, 0.5 if cond else None) for lv in LEVELS]
    if cond:
        settings += [(SWEEP_LEVEL, dv) for dv in DRIVES]
    sines = np.stack([signals.sine(level, 1.25) for level, _ in settings])
    feats = [sines] + ([np.stack([np.full(sines.shape[1], dv) for _, dv in settings])] if cond else [])
    ys = run_model(sd, np.stack(feats, axis=-1))
    for k, (level, dv) in enumerate(settings):
        s = sines[k]
        dd = None if dv is None else np.full_like(s, dv)
        gm, tm = signals.gain_and_thd(ys[k])
        gc, tc = signals.gain_and_thd(circuit.process(s, dd))
        out["points"].append(dict(level=level, drive=dv,
                                  gain_model=20 * math.log10(max(gm, 1e-12) / level),
                                  gain_circuit=20 * math.log10(max(gc, 1e-12) / level),
                                  thd_model=tm, thd_circuit=tc))
    return out


def point_ok(p):
    gain_ok = abs(p["gain_model"] - p["gain_circuit"]) <= 1.0
    thd_ok = abs(p["thd_model"] - p["thd_circuit"]) <= 0.2 * p["thd_circuit"]
    return gain_ok, thd_ok


def input_scale(circuit):
    gain = math.sqrt(circuit.gain[0] * circuit.gain[1]) if circuit.conditioned else circuit.gain
    return min(64.0, max(2.0, 2.0 * gain))


def train_one(args):
    index, name, display, circuit, opts = args
    import torch
    torch.set_num_threads(1)
    torch.use_deterministic_algorithms(True)
    # Saturated gates drive gradients into denormals, which run a hundred times slower.
    torch.set_flush_denormal(True)
    torch.manual_seed(1000 + index)
    rng = np.random.default_rng(2000 + index)
    cond = circuit.conditioned
    inputs = 2 if cond else 1

    x, d = signals.phrase(3000 + index, TRAIN_SECONDS + CHOOSE_SECONDS, cond)
    target = circuit.process(x, d if cond else None)
    split = int(TRAIN_SECONDS * SAMPLE_RATE)
    cols = [x] + ([d] if cond else [])
    u_all = torch.from_numpy(np.stack(cols, axis=-1).astype(np.float32))
    t_all = torch.from_numpy(target.astype(np.float32)).unsqueeze(-1)
    u_train, t_train = u_all[:split], t_all[:split]
    u_choose, t_choose = u_all[split:].unsqueeze(0), t_all[split:].unsqueeze(0)

    model = make_model(torch, inputs)
    # The audio column of the input weights starts at the circuit's gain: grown from the default
    # (about 0.16) at Adam's pace it would take thousands of steps to reach a gain of 30. It also
    # learns faster than the rest for the same reason.
    with torch.no_grad():
        model.rec.weight_ih_l0[:, 0] *= input_scale(circuit)
    weight_ih = [model.rec.weight_ih_l0]
    others = [p for n, p in model.named_parameters() if n != "rec.weight_ih_l0"]
    opt = torch.optim.Adam([{"params": weight_ih, "lr": opts.lr * opts.input_lr},
                            {"params": others, "lr": opts.lr}])
    sched = torch.optim.lr_scheduler.CosineAnnealingLR(opt, opts.iterations, eta_min=opts.lr / 50)
    seg, warm, batch = opts.segment, opts.segment // 8, opts.batch

    def choose_error():
        with torch.no_grad():
            y = model(u_choose)
            return float(torch.sum((y - t_choose) ** 2) / (torch.sum(t_choose ** 2) + 1e-9))

    # The weights with the lowest error on the choosing signal are the ones kept.
    best = choose_error()
    best_state = copy.deepcopy(model.state_dict())
    started = time.time()
    for it in range(1, opts.iterations + 1):
        starts = rng.integers(0, split - seg, batch)
        u = torch.stack([u_train[s:s + seg] for s in starts])
        t = torch.stack([t_train[s:s + seg] for s in starts])
        y = model(u)
        loss = training_loss(torch, y[:, warm:], t[:, warm:], opts.segment_weight)
        opt.zero_grad()
        loss.backward()
        torch.nn.utils.clip_grad_norm_(model.parameters(), 1.0)
        opt.step()
        sched.step()
        if it % opts.check == 0 or it == opts.iterations:
            e = choose_error()
            if e < best:
                best = e
                best_state = copy.deepcopy(model.state_dict())
            if opts.verbose:
                print(f"  {name} it {it} loss {float(loss):.4f} choose {e:.4f}", flush=True)

    model.load_state_dict(best_state)
    sd = model.state_dict()
    state = {k: sd[k].tolist() for k in ("rec.weight_ih_l0", "rec.weight_hh_l0", "rec.bias_ih_l0",
                                          "rec.bias_hh_l0", "lin.weight", "lin.bias")}
    result = measure(state, circuit)
    doc = {
        "model_data": {"model": "SimpleRNN", "input_size": inputs, "skip": 1, "output_size": 1,
                       "unit_type": "LSTM", "num_layers": 1, "hidden_size": HIDDEN, "bias_fl": True},
        "state_dict": state,
    }
    text = json.dumps(doc, separators=(",", ":"), allow_nan=False)
    path = os.path.join(opts.out, name + ".json")
    with open(path + ".tmp", "w") as f:
        f.write(text)
    os.replace(path + ".tmp", path)
    result.update(index=index, name=name, display=display, inputs=inputs, choose=best,
                  seconds=time.time() - started)
    return result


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


def write_report(results, notes):
    esrs = [r["esr"] for r in results]
    lines = [
        "# Overdrive model training report",
        "",
        "Written by `train.py --report` from the shipped documents (do not edit by hand). Each model:",
        "one LSTM layer of 40 units and a dense output added to the input, trained from scratch on",
        "the circuit named in `catalogue.py`. Everything below is measured on signals used neither in",
        "training nor in choosing weights: the fixed held-out phrase of `signals.py` (the one the C++",
        "test rebuilds) and 110 Hz sines.",
        "",
    ] + notes + [
        "",
        f"Held-out ESR (error-to-signal ratio, 0 is perfect): median {statistics.median(esrs):.4f},"
        f" worst {max(esrs):.4f}; 'dry' is the ESR of the unprocessed input against the circuit.",
        "",
        "| index | file | display name | inputs | ESR | dry ESR | weights |",
        "|---|---|---|---|---|---|---|",
    ]
    for r in results:
        lines.append(f"| {r['index']} | {r['name']}.json | {r['display']} | {r['inputs']} | "
                     f"{r['esr']:.4f} | {r['dry']:.4f} | {r.get('source', '-')} |")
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
                         f"{p['gain_model']:+.2f} | {p['gain_circuit']:+.2f} | {100 * p['thd_model']:.2f} | "
                         f"{100 * p['thd_circuit']:.2f} | {mark} |")
    points = [point_ok(p) for r in results for p in r["points"]]
    lines += ["", f"Gain within 1 dB at {sum(g for g, _ in points)} of {len(points)} points; THD within 20 % at "
                  f"{sum(t for _, t in points)} of {len(points)}."]
    with open(REPORT, "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--iterations", type=int, default=1200)
    ap.add_argument("--segment", type=int, default=1024)
    ap.add_argument("--batch", type=int, default=16)
    ap.add_argument("--lr", type=float, default=5e-3)
    ap.add_argument("--segment-weight", type=float, default=0.0, help="weight of the per-segment error")
    ap.add_argument("--input-lr", type=float, default=3.0, help="learning-rate factor of the input weights")
    ap.add_argument("--check", type=int, default=100, help="iterations between checks of the choosing error")
    ap.add_argument("--only", default=None, help="comma-separated file names or indexes")
    ap.add_argument("--out", default=OUT_DIR)
    ap.add_argument("--results", default=None, help="also write every measurement here (JSON); with --report, read them")
    ap.add_argument("--verbose", action="store_true")
    ap.add_argument("--report", action="store_true", help="only measure the shipped documents and write the report")
    ap.add_argument("--notes", default=None, help="with --report: a file of lines on how the set was trained")
    opts = ap.parse_args()
    if opts.report:
        report(opts.notes, opts.results)
        return
    os.makedirs(opts.out, exist_ok=True)

    only = None if opts.only is None else set(opts.only.split(","))
    work = [(i, name, display or name.replace("_", " "), circuit, opts)
            for i, (name, display, circuit) in enumerate(MODELS)
            if only is None or name in only or str(i) in only]
    started = time.time()
    ctx = mp.get_context("spawn")
    with ctx.Pool(opts.jobs) as pool:
        results = []
        for r in pool.imap_unordered(train_one, work):
            bad = sum(1 for p in r["points"] if not all(point_ok(p)))
            print(f"{r['index']:2d} {r['name']:30s} ESR {r['esr']:.4f} (dry {r['dry']:.3f}, choose {r['choose']:.4f})"
                  f" points off {bad}/{len(r['points'])} ({r['seconds']:.0f} s)", flush=True)
            results.append(r)
    results.sort(key=lambda r: r["index"])
    if opts.results:
        with open(opts.results, "w") as f:
            json.dump(results, f, indent=1)
    print(f"{len(results)} models in {(time.time() - started) / 60:.1f} min", flush=True)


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
