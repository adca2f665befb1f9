#!/usr/bin/env bash
# Installs what is missing, builds the program in Release without tests and
# benchmarks (build-package/) and makes the Debian package of it. The build's
# messages go to stderr; stdout gets only the package's file name.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh >&2

# Debian's hardening flags, as a package built by its own tools gets them
# (read by the package preset). The optimisation is the Release build's own,
# and the package is stripped, so -O2 and -g are left out.
buildflags() {
  DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP="-g -O2" \
    dpkg-buildflags --get "$1"
}
PLOTIKS_DEB_CXXFLAGS="$(buildflags CPPFLAGS) $(buildflags CXXFLAGS)"
PLOTIKS_DEB_LDFLAGS=$(buildflags LDFLAGS)
export PLOTIKS_DEB_CXXFLAGS PLOTIKS_DEB_LDFLAGS

export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
cmake --workflow --preset package >&2

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-package/CMakeCache.txt)
deb="$PWD/build-package/plotiks_${version}_$(dpkg --print-architecture).deb"
test -f "$deb"
echo "$deb"
