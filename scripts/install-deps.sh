#!/usr/bin/env bash
# Installs the Debian packages the build, the tests, the benchmarks and the
# package checks need, skipping those already present. Run as root or with
# sudo available.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libgtest-dev libgmock-dev googletest
  libbenchmark-dev libmuparser-dev
  # Qt's print support comes with qt6-base-dev, its SVG module with qt6-svg-dev.
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-svg-dev libgl-dev locales
  fonts-dejavu-core qt6-translations-l10n
  clang-14 libclang-rt-14-dev
  clang-tidy-14 clang-format-14 python3
  dpkg-dev file desktop-file-utils appstream lintian
  poppler-utils  # pdftoppm and pdftotext read the saved and printed PDFs in the tests
  # Boost's headers give the interval arithmetic and the quadrature; MPFR is the
  # tests' high-precision oracle for the function library.
  libboost-dev libmpfr-dev
)
if [ "${WITH_DISPLAY_TOOLS:-0}" = 1 ]; then
  packages+=(xvfb xauth imagemagick x11-apps)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
