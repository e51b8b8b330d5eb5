#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (editor tests on a virtual X display),
# then every fuzzing harness for a short time (tools/fuzz.sh).
# A test passes on its first run or the run fails: tests wait on what they check (with generous
# deadlines), so there is no second try.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZIRK_BUILD_DIR:-$root/build}"

"$root/tools/install-deps.sh"

# Steinberg's VST3 validator comes with the team's shared tools beside the clone.
validator_src="${ZIRK_VST3_VALIDATOR_SRC:-$root/../shared/tools/vst3-validator}"
validator=""
if [ -f "$validator_src/build.sh" ]; then
    validator="$(bash "$validator_src/build.sh" "$build/vst3-validator")"
elif [ "${CI:-}" = true ]; then
    echo "VST3 validator not found at $validator_src" >&2
    exit 1
else
    echo "VST3 validator not found at $validator_src: its tests are left out" >&2
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZIRK_VST3_VALIDATOR="$validator"
cmake --build "$build" --parallel "$(nproc)"

cd "$build"
# The hosted tests click and read the screen through X: they get a display of their own,
# beside the one of the in-process editor tests, and both halves run at once.
tests=(ctest --output-on-failure --parallel "$(nproc)" --timeout 1200)
xvfb-run -n 77 -s "-screen 0 1920x1200x24" "${tests[@]}" -L host > host-tests.log 2>&1 &
hosted=$!
sleep 2
status=0
xvfb-run -a -s "-screen 0 1920x1200x24" "${tests[@]}" -LE host || status=$?
wait "$hosted" || status=$?
cat host-tests.log

# Every reader of outside data under libFuzzer for 20 s each, several at once (its own clang
# build with ASan and UBSan in build-fuzz/); a crash, leak or hang fails the run.
"$root/tools/fuzz.sh" "${ZIRK_FUZZ_SECONDS:-20}" || status=$?
exit "$status"
