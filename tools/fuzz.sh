#!/usr/bin/env bash
# Builds the libFuzzer harnesses of every reader of outside data (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) into build-fuzz/ and runs each of them, several at once.
#   tools/fuzz.sh [seconds] [harness ...]   default: every harness (fuzz_*) for 20 s
#   tools/fuzz.sh --build-only
# Each harness starts from seeds: the instrument's own output (written by the harness itself),
# the test fixtures and resources that reader takes, and tests/fuzz/seeds/<harness>/ (reproducers
# of what was found and mended). A crash, a sanitizer report, a leak or one input that runs longer
# than 5 s fails the run; the input is kept in build-fuzz/findings/<harness>/ and the report is
# in build-fuzz/logs/<harness>.log. New inputs stay in build-fuzz/corpus/<harness>/ for the next run.
# ZIRK_FUZZ_JOBS: harnesses at once (default: half the cores, 1 to 8); ZIRK_JOBS: build parallelism
# (default 4: a sanitized JUCE module takes a few GB to compile).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

# One harness (the runs below call the script again with it: a function would not survive
# xvfb-run's shell).
if [ "${1:-}" = "--run-one" ]; then
    name="$2" exe="$ZIRK_FUZZ_RUN_BUILD/tests/fuzz/$2" seeds="$ZIRK_FUZZ_RUN_BUILD/seeds/$2"
    # The harness writes the instrument's own output as a seed when asked.
    ZIRK_FUZZ_SEED_DIR="$seeds" "$exe" -runs=0 "$seeds" >"$ZIRK_FUZZ_RUN_BUILD/logs/$name.seed.log" 2>&1 || true
    if "$exe" -max_total_time="$ZIRK_FUZZ_RUN_SECONDS" -timeout=5 -rss_limit_mb=4096 -print_final_stats=1 \
            -artifact_prefix="$ZIRK_FUZZ_RUN_BUILD/findings/$name/" "$ZIRK_FUZZ_RUN_BUILD/corpus/$name" "$seeds" \
            >"$ZIRK_FUZZ_RUN_BUILD/logs/$name.log" 2>&1; then
        echo "$name ok"
    else
        echo "$name FAILED (see $ZIRK_FUZZ_RUN_BUILD/logs/$name.log)"
    fi
    exit 0
fi
build="${ZIRK_FUZZ_BUILD_DIR:-$root/build-fuzz}"
jobs="${ZIRK_JOBS:-4}"
cores="$(nproc)"
runners="${ZIRK_FUZZ_JOBS:-$(( cores / 2 < 1 ? 1 : (cores / 2 > 8 ? 8 : cores / 2) ))}"

buildOnly=0
seconds=20
if [ "${1:-}" = "--build-only" ]; then
    buildOnly=1
    shift
elif [[ "${1:-}" =~ ^[0-9]+$ ]]; then
    seconds="$1"
    shift
fi

"$root/tools/install-deps.sh"

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
# -O1 and line tables only, as tools/sanitize.sh builds; undefined behaviour stops the harness.
flags="-O1 -g1 -DNDEBUG -fno-sanitize-recover=undefined"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DZIRK_SANITIZE=address,undefined,fuzzer-no-link -DZIRK_FUZZ=ON \
    -DZIRK_BUILD_TESTS=OFF -DZIRK_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" \
    "${launcher[@]}" >/dev/null
cmake --build "$build" --parallel "$jobs" --target fuzzers
[ "$buildOnly" = 1 ] && exit 0

harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
    mapfile -t harnesses < <(cd "$build/tests/fuzz" && ls fuzz_* | sort)
fi

# Seeds taken from the project's fixtures and resources, per harness.
seeds="$build/seeds"
fixtures() {
    local name="$1" dir="$seeds/$1"
    rm -rf "$dir"
    mkdir -p "$dir"
    if [ -d "$root/tests/fuzz/seeds/$name" ]; then
        cp "$root/tests/fuzz/seeds/$name"/* "$dir/" 2>/dev/null || true
    fi
    case "$name" in
        fuzz_zelinde_state)   cp "$root"/tests/zelinde/fixtures/*.state "$dir/" ;;
        fuzz_zelinde_program) cp "$root/resources/zelinde/FACTORTY DEFAULT.mlprog" "$dir/default-program.mlprog"
                              unzip -qq -j -o "$root/resources/zelinde/factory_programs.zip" '*.mlprog' -d "$dir/factory" 2>/dev/null || true
                              find "$dir/factory" -type f | sort | head -n 12 | while read -r f; do mv "$f" "$dir/"; done
                              rm -rf "$dir/factory" ;;
        fuzz_zelinde_theme)   unzip -qq -j -o "$root/resources/zelinde/factory_themes.zip" -d "$dir" 2>/dev/null || true ;;
        fuzz_vornax_model)    for f in Quartz_Clean_Boost Onyx_Diode_Clipper Jade_Fold_Depth3; do
                                  cp "$root/resources/vornax/overdrive_models/$f.json" "$dir/"
                              done ;;
    esac
}

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
mkdir -p "$build/logs"
for name in "${harnesses[@]}"; do
    fixtures "$name"
    mkdir -p "$build/corpus/$name" "$build/findings/$name"
done

export ZIRK_FUZZ_RUN_BUILD="$build" ZIRK_FUZZ_RUN_SECONDS="$seconds"
echo "Fuzzing ${#harnesses[@]} harnesses for $seconds s each, $runners at once"
# The readers of dropped files may open a message box: they get a virtual display.
display=()
if command -v xvfb-run >/dev/null; then
    display=(xvfb-run -a -s "-screen 0 1280x1024x24")
fi
printf '%s\n' "${harnesses[@]}" | "${display[@]}" xargs -P "$runners" -I{} bash "$root/tools/fuzz.sh" --run-one {} | tee "$build/logs/summary.txt"

printf '%-24s %12s %8s %8s %8s\n' harness executions seconds corpus finds
for name in "${harnesses[@]}"; do
    log="$build/logs/$name.log"
    execs="$(grep 'stat::number_of_executed_units' "$log" | tail -1 | awk '{print $2}' || true)"
    secs="$(grep -o 'Done [0-9]* runs in [0-9]* second' "$log" | tail -1 | awk '{print $5}' || true)"
    corpus="$(ls "$build/corpus/$name" | wc -l)"
    finds="$(ls "$build/findings/$name" | wc -l)"
    printf '%-24s %12s %8s %8s %8s\n' "$name" "${execs:--}" "${secs:--}" "$corpus" "$finds"
done
! grep -q FAILED "$build/logs/summary.txt"
