#!/usr/bin/env bash
# Installs what is missing, builds the program and opens its window.
# Without a display (no DISPLAY, no WAYLAND_DISPLAY) the program runs on a
# virtual display instead: after a few seconds a screenshot is saved, its
# file name printed, and the program stopped.
set -euo pipefail
cd "$(dirname "$0")/.."

WITH_DISPLAY_TOOLS=1 scripts/install-deps.sh

cmake --preset release
cmake --build --preset release -j "$(nproc)" --target plotiks

program="$PWD/build/plotiks"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program"
fi

screenshot="$PWD/plotiks-screenshot.png"
settle_seconds="${PLOTIKS_SCREENSHOT_DELAY:-3}"
rm -f "$screenshot"

# Runs on the virtual display: start, wait, capture the screen, stop.
capture='
  program="$1"; screenshot="$2"; settle="$3"
  QT_QPA_PLATFORM=xcb "$program" &
  pid=$!
  sleep "$settle"
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "plotiks ended before the screenshot" >&2
    exit 1
  fi
  import -window root "$screenshot"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
'
xvfb-run --auto-servernum --server-args="-screen 0 800x600x24" \
  bash -c "$capture" capture "$program" "$screenshot" "$settle_seconds"

echo "$screenshot"
