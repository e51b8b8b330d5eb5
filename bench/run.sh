#!/usr/bin/env bash
# Builds the benchmarks of a Release build (default build/, configured if it is not yet) and runs
# them, printing the real-time factors. Extra arguments go to every benchmark program
# (e.g. --benchmark_filter=Nebulor).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZIRK_BUILD_DIR:-$root/build}"
if [ ! -f "$build/CMakeCache.txt" ]; then
    "$root/tools/install-deps.sh"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" --parallel "$(nproc)" --target bench_nebulor bench_zelinde bench_vornax
for exe in "$build"/bench/bench_*; do
    [ -x "$exe" ] && "$exe" --benchmark_counters_tabular=true "$@"
done
