#!/usr/bin/env bash
# Installs what is missing, builds the program in Release without tests and
# benchmarks (build-package/) and makes the Debian package of it. The build's
# messages go to stderr; stdout gets only the package's file name.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh >&2

export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
cmake --workflow --preset package >&2

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-package/CMakeCache.txt)
deb="$PWD/build-package/plotiks_${version}_$(dpkg --print-architecture).deb"
test -f "$deb"
echo "$deb"
