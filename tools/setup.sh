#!/usr/bin/env bash
# Fresh Debian 12: packages, Release build, bundles into ~/.vst3, a demo WAV of each instrument.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZIRK_BUILD_DIR:-$root/build}"

"$root/tools/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$(nproc)"

mkdir -p "$HOME/.vst3" "$build/demo"
plughost="$build/tools/plughost/plughost_artefacts/Release/plughost"
for bundle in "$build"/nebulor/ZIRKnebulor2_artefacts/Release/VST3/ZIRKnebulor2.vst3 \
              "$build"/zelinde/ZelindeMonosynth_artefacts/Release/VST3/ZelindeMonosynth.vst3 \
              "$build"/vornax/Vornax_artefacts/Release/VST3/Vornax.vst3; do
    name="$(basename "$bundle" .vst3)"
    rm -rf "$HOME/.vst3/$name.vst3"
    cp -r "$bundle" "$HOME/.vst3/"
    "$plughost" render "$HOME/.vst3/$name.vst3" --out "$build/demo/$name.wav"
done
echo "Bundles installed in $HOME/.vst3; demo files in $build/demo; plughost at $plughost"
