#!/usr/bin/env bash
# Renders the committed PNG icons (needs rsvg-convert, Debian package
# librsvg2-bin). Run after changing an SVG, then commit. The sizes up to 24
# pixels come from the simpler drawing, whose lines fall on whole pixels;
# the larger ones from the scalable icon.
set -euo pipefail
cd "$(dirname "$0")/../data/icons"

small=org.plotiks.Plotiks-small.svg
svg=hicolor/scalable/apps/org.plotiks.Plotiks.svg
for size in 16 22 24 32 48 64 128 256; do
  source=$svg
  [ "$size" -le 24 ] && source=$small
  mkdir -p "hicolor/${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" "$source" -o "hicolor/${size}x${size}/apps/org.plotiks.Plotiks.png"
done
