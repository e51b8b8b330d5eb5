#!/usr/bin/env bash
# Installs the Nebulor2 bundle and its factory folders (Presets, Tables, Noises: made by the
# build beside the bundle) into a folder, e.g. ~/.vst3 or $NEBULOR_HOME/Install.
# Only the bundle and the three factory folders there are replaced; the user's own folders
# (Documents/Nebulor2, the settings) are never touched.
set -euo pipefail
if [ $# -ne 2 ]; then
    echo "usage: install-nebulor.sh <built ZIRKnebulor2.vst3> <destination folder>" >&2
    exit 2
fi
bundle="$1"
dest="$2"
source_dir="$(dirname "$bundle")"
for folder in Presets Tables Noises; do
    if [ ! -d "$source_dir/$folder" ]; then
        echo "install-nebulor.sh: $source_dir/$folder is missing; build the nebulor_factory_content target" >&2
        exit 1
    fi
done
mkdir -p "$dest"
rm -rf "$dest/ZIRKnebulor2.vst3"
cp -r "$bundle" "$dest/"
for folder in Presets Tables Noises; do
    rm -rf "$dest/$folder"
    cp -r "$source_dir/$folder" "$dest/$folder"
done
