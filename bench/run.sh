#!/usr/bin/env bash
# Runs every benchmark of a Release build (default build/) and prints the real-time factors.
set -euo pipefail
build="${1:-$(cd "$(dirname "$0")/.." && pwd)/build}"
for exe in "$build"/bench/bench_*; do
    [ -x "$exe" ] && "$exe" --benchmark_counters_tabular=true
done
