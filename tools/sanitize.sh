#!/usr/bin/env bash
# Builds the whole suite under a sanitizer in its own folder and runs it (editor tests on a virtual X display).
#   tools/sanitize.sh asan [ctest args]   AddressSanitizer + UndefinedBehaviorSanitizer, in build-asan/
#   tools/sanitize.sh tsan [ctest args]   ThreadSanitizer, in build-tsan/
# Extra arguments go to ctest, e.g. `tools/sanitize.sh tsan -R Host`. A finding fails its test; the
# report is in the test's output. ZIRK_JOBS sets the build and test parallelism (default 4: a
# sanitized JUCE module takes a few GB to compile).
#   tools/sanitize.sh tsan --hosted-together [gtest filter]
# runs the hosting tests in one process instead, as a DAW hosts many instances in one: the bundles,
# their threads and what they keep stay loaded from one test to the next. Every finding is reported
# (not only the first), and the run fails if there is any.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

kind="${1:-}"
case "$kind" in
    asan) sanitize="address,undefined" ;;
    tsan) sanitize="thread" ;;
    *) echo "usage: tools/sanitize.sh <asan|tsan> [ctest args]" >&2; exit 1 ;;
esac
shift
build="${ZIRK_BUILD_DIR:-$root/build-$kind}"
jobs="${ZIRK_JOBS:-4}"

"$root/tools/install-deps.sh"
# Leaks are not reported: JUCE's and the system libraries' singletons live until exit.
# (Set before building: the build lists each test program's tests by running it.)
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:detect_stack_use_after_return=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# Races inside JUCE's own VST3 wrapper are listed in tools/tsan.supp; ours are reported.
# The deepest history, so both stacks of a report are kept and suppressions meet the frame they name.
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:history_size=7:suppressions=$root/tools/tsan.supp}"

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
# Nebulor2's factory content is written by a plainly built generator: sanitized, it takes half
# an hour. It writes the same files.
tools="${ZIRK_TOOLS_BUILD_DIR:-$root/build-tools}"
cmake -S "$root" -B "$tools" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZIRK_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$tools" --parallel "$jobs" --target nebulor_factory

# -O1 and line tables only: readable reports at a fraction of the compile memory of -O2 -g.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZIRK_SANITIZE="$sanitize" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DZIRK_BUILD_BENCH=OFF -DZIRK_FACTORY_TOOL="$tools/tools/nebulor-factory/nebulor_factory" "${launcher[@]}"
cmake --build "$build" --parallel "$jobs"

cd "$build"
if [ "${1:-}" = "--hosted-together" ]; then
    export TSAN_OPTIONS="$TSAN_OPTIONS:halt_on_error=0"
    exec xvfb-run -a -s "-screen 0 1920x1200x24" "$build/tests/host_tests_artefacts/RelWithDebInfo/host_tests" \
        --gtest_filter="${2:-*}"
fi
xvfb-run -a -s "-screen 0 1920x1200x24" ctest --output-on-failure --parallel "$jobs" --timeout 3600 "$@"
