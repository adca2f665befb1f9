#!/usr/bin/env bash
# Installs what is missing, checks the code style, builds everything and runs
# every test: the static checks of the core libraries, the installed tree and
# the Debian package, a project that embeds this one, then the tests under
# AddressSanitizer and UndefinedBehaviorSanitizer with a short run of each
# fuzz target, and last the tests of the release build.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=${PLOTIKS_JOBS:-$(nproc)}  # PLOTIKS_JOBS=N on a shared machine
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs CTEST_PARALLEL_LEVEL=$jobs
# Compiler warnings fail the build under CI (read by CMakePresets.json).
export PLOTIKS_WERROR=OFF
[ -n "${CI:-}" ] && PLOTIKS_WERROR=ON

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

echo "== clang-format =="
find . -path ./.git -prune -o -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0 |
  xargs -0 clang-format-14 --dry-run --Werror

echo "== layers =="
# machine/ is the bottom of the engine and includes nothing above it; interval/
# nothing but machine/ and the byte code; outside formula/ only the public
# headers (F_mdl.h, EncloseF.h) and the byte code's vocabulary are used
# (tests and fuzz targets may reach inside).
layer_faults=$(
  grep -rnE '#include "formula/((translate|compiled)/|[^/]+\.h")' formula/machine |
    grep -v '#include "formula/ByteCode.h"' || true
  grep -rnE --include='*.cpp' --include='*.h' '#include "formula/' search ui bench main.cpp |
    grep -v '/tests/' | grep -vE '#include "formula/(F_mdl|ByteCode|EncloseF)\.h"' || true
  # the enclosures stand on the machine alone
  grep -rnE '#include "formula/' formula/interval |
    grep -vE '#include "formula/(machine/[^"]+|interval/[^"]+|ByteCode\.h)"' || true
)
if [ -n "$layer_faults" ]; then
  echo "$layer_faults" >&2
  echo "these includes reach past the engine's layers" >&2
  exit 1
fi

echo "== layers of the windows =="
# ui/common <- ui/plot <- ui/picture <- ui/main (with ui/point and ui/help),
# and ui/common <- ui/table: no folder includes a header of one above it or
# beside it (tests may reach further).
ui_layer_faults=$(
  for layer in "common:plot|picture|main|point|help|table" "plot:picture|main|point|help|table" \
               "picture:main|point|help|table" "point:main|picture|plot|help|table" \
               "help:main|picture|plot|point|table" "table:main|picture|plot|point|help"; do
    grep -rnE --include='*.cpp' --include='*.h' "#include \"ui/(${layer#*:})/" "ui/${layer%%:*}" |
      grep -v '/tests/' || true
  done
)
if [ -n "$ui_layer_faults" ]; then
  echo "$ui_layer_faults" >&2
  echo "these includes reach up a layer of the windows" >&2
  exit 1
fi

echo "== clang-tidy on the core libraries =="
# Only the compile commands are needed: the core has no generated sources.
# Any finding is an error (.clang-tidy); the command of every file and the
# count of suppressed warnings are noise.
cmake --preset release >/dev/null
tidy_status=0
run-clang-tidy-14 -p build -quiet -j "$jobs" "^$PWD/(formula|search)/.*\.cpp$" \
  >"$scratch/tidy.log" 2>&1 || tidy_status=$?
grep -v -e '^clang-tidy-14 ' -e '^[0-9]* warnings\? generated\.$' "$scratch/tidy.log" || true
if [ "$tidy_status" -ne 0 ]; then
  echo "clang-tidy found problems in the core libraries" >&2
  exit 1
fi

echo "== Debian package and installed tree =="
deb=$(scripts/package.sh)
DESTDIR="$scratch/root" cmake --install build-package --prefix /usr >/dev/null
root="$scratch/root/usr"
for file in bin/plotiks \
            share/applications/org.plotiks.Plotiks.desktop \
            share/icons/hicolor/scalable/apps/org.plotiks.Plotiks.svg \
            share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256}/apps/org.plotiks.Plotiks.png \
            share/metainfo/org.plotiks.Plotiks.metainfo.xml \
            share/doc/plotiks/copyright share/doc/plotiks/changelog.gz \
            share/man/man1/plotiks.1.gz; do
  if [ ! -s "$root/$file" ]; then
    echo "not installed: $file" >&2
    exit 1
  fi
done
if readelf -d "$root/bin/plotiks" | grep -E 'R(UN)?PATH'; then
  echo "the installed program keeps a search path of the build" >&2
  exit 1
fi
desktop-file-validate "$root/share/applications/org.plotiks.Plotiks.desktop"
appstreamcli validate --no-net "$root/share/metainfo/org.plotiks.Plotiks.metainfo.xml"
appstreamcli validate-tree --no-net "$scratch/root"
lintian --fail-on error,warning "$deb"
# The Qt libraries the program links reach the package's dependencies.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6svg6 libqt6printsupport6; do
  if ! grep -qw "$library" <<<"$depends"; then
    echo "the package does not depend on $library: $depends" >&2
    exit 1
  fi
done
# The package holds exactly the installed files, and apt can meet its
# dependencies (a simulated install: nothing is changed on this machine).
if ! diff <(cd "$scratch/root" && find . -type f | sort) \
          <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort); then
  echo "the package and the installed tree hold different files" >&2
  exit 1
fi
if ! out=$(apt-get install --simulate --no-install-recommends "$deb" 2>&1); then
  echo "$out" >&2
  echo "apt cannot meet the dependencies of the package" >&2
  exit 1
fi
echo "$deb"

echo "== embedded in another project =="
cmake -S tests/embed -B "$scratch/embed" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$scratch/embed" --target embed_check
"$scratch/embed/embed_check"
if ! ctest --test-dir "$scratch/embed" -N | grep -qx 'Total Tests: 0'; then
  echo "the embedded project added tests to the outer one" >&2
  exit 1
fi

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer =="
cmake --workflow --preset sanitize-fuzz

echo "== the fuzzers' engine is the program's =="
# Both builds are configured by now (the release one for clang-tidy).
scripts/compare-engine-flags.py build build-asan

echo "== tests =="
cmake --workflow --preset release
