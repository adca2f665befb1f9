#!/usr/bin/env bash
# Renders the committed PNG icons from the scalable one (needs rsvg-convert,
# Debian package librsvg2-bin). Run after changing the SVG, then commit.
set -euo pipefail
cd "$(dirname "$0")/../data/icons/hicolor"

svg=scalable/apps/org.plotiks.Plotiks.svg
for size in 16 24 32 48 64 128 256; do
  mkdir -p "${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" "$svg" -o "${size}x${size}/apps/org.plotiks.Plotiks.png"
done
