#!/usr/bin/env bash
# Fresh Debian 12: packages, Release build, bundles into ~/.vst3, a demo WAV of each instrument.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZIRK_BUILD_DIR:-$root/build}"

"$root/tools/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
# What a musician needs: the three bundles, Nebulor2's factory content and plughost. Tests and
# benchmarks are built by tools/test.sh and bench/run.sh.
cmake --build "$build" --parallel "$(nproc)" --target \
    ZIRKnebulor2_VST3 ZelindeMonosynth_VST3 Vornax_VST3 nebulor_factory_content plughost

mkdir -p "$HOME/.vst3" "$build/demo"
plughost="$build/tools/plughost/plughost_artefacts/Release/plughost"
for bundle in "$build"/nebulor/ZIRKnebulor2_artefacts/Release/VST3/ZIRKnebulor2.vst3 \
              "$build"/zelinde/ZelindeMonosynth_artefacts/Release/VST3/ZelindeMonosynth.vst3 \
              "$build"/vornax/Vornax_artefacts/Release/VST3/Vornax.vst3; do
    name="$(basename "$bundle" .vst3)"
    if [ "$name" = ZIRKnebulor2 ]; then
        # Nebulor2 finds its factory presets, wavetables and noises beside its bundle.
        "$root/tools/install-nebulor.sh" "$bundle" "$HOME/.vst3"
        if [ -n "${NEBULOR_HOME:-}" ]; then
            "$root/tools/install-nebulor.sh" "$bundle" "$NEBULOR_HOME/Install"
        fi
    else
        rm -rf "$HOME/.vst3/$name.vst3"
        cp -r "$bundle" "$HOME/.vst3/"
    fi
    "$plughost" render "$HOME/.vst3/$name.vst3" --out "$build/demo/$name.wav"
done
echo "Bundles installed in $HOME/.vst3; demo files in $build/demo; plughost at $plughost"
