#!/usr/bin/env bash
# Rebuilds brix_resgen, regenerates resources/Unit1.dfm (committed so that
# reviewers can read it), its compiled form as the seed of the compiled
# definition's fuzz target (fuzz/corpus/form_bin/demo.bin) and the enlarged PNG previews in resources/art/preview
# (the images for twice the density at half the enlargement, so that a
# preview shows both at the same size).
# Usage: resources/tools/regenerate.sh [build-dir]   (default: build-resources)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build-resources}"
res="$root/resources"

[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja >/dev/null
ninja -C "$build" -j2 brix_resgen >/dev/null

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
"$build/resources/tools/brix_resgen" \
  --art-dir "$res/art" --template "$res/Unit1.dfm.in" --manifest "$res/BrixDemo.manifest" \
  --icon MAINICON --form TFORM1 \
  --dfm "$res/Unit1.dfm" --cpp "$scratch/BrixResources.cpp" \
  --compiled "$root/fuzz/corpus/form_bin/demo.bin" \
  --preview "$scratch" --scale 12
"$build/resources/tools/brix_resgen" --art-dir "$res/art/2x" --preview "$scratch" --scale 6

mkdir -p "$res/art/preview"
for ppm in "$scratch"/*.ppm; do
  name="$(basename "$ppm" .ppm)"
  convert "$ppm" -strip "$res/art/preview/$name.png"
done
echo "Updated $res/Unit1.dfm, fuzz/corpus/form_bin/demo.bin and $res/art/preview/*.png"
