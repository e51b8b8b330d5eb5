#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (editor tests on a virtual X display).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZIRK_BUILD_DIR:-$root/build}"

"$root/tools/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$(nproc)"

cd "$build"
xvfb-run -a -s "-screen 0 1920x1200x24" ctest --output-on-failure --parallel "$(nproc)" --timeout 1200
