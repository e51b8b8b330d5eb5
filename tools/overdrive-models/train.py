#!/usr/bin/python3
"""Trains the 37 built-in overdrive models of Vornax from scratch and writes them as model
documents into resources/vornax/overdrive_models/, with a report that measures each model
against its circuit (held-out ESR, gain and THD at four levels, the drive sweep).

Training runs in slices with checkpoints (--checkpoints): a stopped run goes on where it
stopped, and --ship copies the best weights so far into the documents, per model only where
they beat the current document on the held-out phrase.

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

    if os.path.exists(ckpt):
        c = torch.load(ckpt)
        model.load_state_dict(c["model"])
        opt.load_state_dict(c["opt"])
        rng = np.random.default_rng()
        rng.bit_generator.state = c["rng"]
        it, best, best_state, curve = c["it"], c["best"], c["best_state"], c["curve"]
    else:
        rng = np.random.default_rng(2000 + index)
        if opts.start == "shipped" and os.path.exists(os.path.join(opts.start_dir, name + ".json")):
            with open(os.path.join(opts.start_dir, name + ".json")) as f:
                sd = json.load(f)["state_dict"]
            model.load_state_dict({k: torch.tensor(v, dtype=torch.float32) for k, v in sd.items()})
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
        it, best = 0, choose_error()
        best_state = copy.deepcopy(model.state_dict())
        curve = [(0, None, best)]

    started = time.time()
    stop = min(opts.until or opts.iterations, it + opts.slice)
    seq = opts.warmup + opts.chunks * opts.chunk
    loss_sum, loss_n = 0.0, 0
    while it < stop:
        starts = rng.integers(0, split - seq, opts.batch)
        idx = torch.from_numpy(starts[:, None] + np.arange(seq)[None, :])
        u_seq, t_seq = u_train[idx], t_train[idx]
        with torch.no_grad():
            _, state = model.rec(u_seq[:, :opts.warmup])
        for k in range(opts.chunks):
            if it >= stop:
                break
            lo = opts.warmup + k * opts.chunk
            u, t = u_seq[:, lo:lo + opts.chunk], t_seq[:, lo:lo + opts.chunk]
            h, state = model.rec(u, state)
            y = u[..., :1] + model.lin(h)
            loss = torch.sum((y - t) ** 2) / (torch.sum(t ** 2) + 1e-9)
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
                e = choose_error()
                curve.append((it, loss_sum / loss_n, e))
                loss_sum, loss_n = 0.0, 0
                if e < best:
                    best = e
                    best_state = copy.deepcopy(model.state_dict())
    torch.save(dict(model=model.state_dict(), opt=opt.state_dict(), rng=rng.bit_generator.state,
                    it=it, best=best, best_state=best_state, curve=curve), ckpt + ".tmp")
    os.replace(ckpt + ".tmp", ckpt)
    write_json(os.path.join(opts.checkpoints, name + ".json"), document(plain_state(best_state), inputs))
    return dict(index=index, name=name, it=it, best=best, seconds=time.time() - started,
                last=curve[-1])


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
        f" worst {max(esrs):.4f}; 'previous set' is the ESR of the set of commit d95220e,"
        " 'dry' the ESR of the unprocessed input against the circuit.",
        "",
        "| index | file | display name | inputs | ESR | previous set | dry ESR | weights |",
        "|---|---|---|---|---|---|---|---|",
    ]
    for r in results:
        before = f"{r['before']:.4f}" if "before" in r else "-"
        lines.append(f"| {r['index']} | {r['name']}.json | {r['display']} | {r['inputs']} | "
                     f"{r['esr']:.4f} | {before} | {r['dry']:.4f} | {r.get('source', '-')} |")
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
    ap.add_argument("--lr-warmup", type=int, default=100)
    ap.add_argument("--input-lr", type=float, default=3.0, help="learning-rate factor of the input weights")
    ap.add_argument("--check", type=int, default=200, help="updates between checks of the choosing error")
    ap.add_argument("--start", choices=("shipped", "scratch"), default="shipped",
                    help="first weights: the documents in --start-dir, or fresh ones")
    ap.add_argument("--start-dir", default=OUT_DIR)
    ap.add_argument("--chrono", type=float, default=0.0,
                    help="fresh weights: forget-gate time constants up to this many samples (0: the default)")
    ap.add_argument("--checkpoints", default=os.path.join(HERE, "checkpoints"))
    ap.add_argument("--only", default=None, help="comma-separated file names or indexes")
    ap.add_argument("--out", default=OUT_DIR)
    ap.add_argument("--ship", action="store_true",
                    help="write into --out, per model, the better of the checkpoint's and the current document on the held-out phrase")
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
    done = {}
    for i, name, _ in chosen:
        p = os.path.join(opts.checkpoints, name + ".pt")
        done[i] = torch.load(p)["it"] if os.path.exists(p) else 0
    busy = set()
    started = time.time()
    ctx = mp.get_context("spawn")
    with ctx.Pool(opts.jobs, maxtasksperchild=1) as pool:
        pending = {}
        while True:
            for i, name, circuit in sorted(chosen, key=lambda m: (done[m[0]], m[0])):
                if len(pending) >= opts.jobs:
                    break
                if i not in busy and done[i] < (opts.until or opts.iterations):
                    busy.add(i)
                    pending[i] = pool.apply_async(train_slice, ((i, name, circuit, opts),))
            if not pending:
                break
            time.sleep(1.0)
            for i in [i for i, r in pending.items() if r.ready()]:
                r = pending.pop(i).get()
                busy.discard(i)
                done[i] = r["it"]
                print(f"{r['index']:2d} {r['name']:30s} it {r['it']:5d} choose {r['best']:.4f}"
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


def ship(chosen, opts):
    """Per model, the better on the held-out phrase of the checkpoint's best weights and the
    current document goes into --out."""
    results = []
    if opts.results and os.path.exists(opts.results):
        with open(opts.results) as f:
            results = [r for r in json.load(f) if r["index"] not in {i for i, _, _ in chosen}]
    with mp.get_context("spawn").Pool(opts.jobs) as pool:
        measured = pool.map(compare, [(i, name, circuit, opts) for i, name, circuit in chosen])
    for (i, name, circuit), (r, rn) in zip(chosen, measured):
        r["source"] = "kept"
        if rn is not None:
            rn["before"] = r["esr"]
            if rn["esr"] < r["esr"]:
                with open(os.path.join(opts.checkpoints, name + ".json")) as f:
                    write_json(os.path.join(opts.out, name + ".json"), json.load(f))
                rn["source"] = "new"
                r = rn
            else:
                r["before"], r["candidate"] = r["esr"], rn["esr"]
        r.update(index=i, name=name, display=MODELS[i][1] or name.replace("_", " "),
                 inputs=2 if circuit.conditioned else 1)
        print(f"{i:2d} {name:30s} ESR {r.get('before', r['esr']):.4f} -> {r['esr']:.4f} ({r['source']})", flush=True)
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
