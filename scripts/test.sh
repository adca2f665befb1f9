#!/usr/bin/env bash
# Installs what is missing, checks the code style, builds everything and runs
# every test: the static checks of the core libraries, then the tests under
# AddressSanitizer and UndefinedBehaviorSanitizer with a short run of each
# fuzz target, and last the tests of the release build, among them the
# installed tree, the Debian package and a project that embeds this one.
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
# Each folder of formula/ includes its own files and those of the layers
# below it, never one above: machine/ is the bottom; translate/, compiled/
# and interval/ stand on it; compiled/point/ and compiled/block/ on the
# rest of compiled/; only formula/ itself joins them, and nothing of the
# engine uses the test aids of formula/testing/. ByteCode.h, the byte
# code's vocabulary, is open to all. Outside formula/ only the public headers
# are used (tests and fuzz targets may reach inside).
formula_layers=(
  'formula|formula/|formula/(machine|translate|interval|compiled|compiled/point|compiled/block)/'
  'formula/machine|formula/machine/'
  'formula/translate|formula/(machine|translate)/'
  'formula/interval|formula/(machine|interval)/'
  'formula/compiled|formula/(machine|compiled)/'
  'formula/compiled/point|formula/(machine|compiled|compiled/point)/'
  'formula/compiled/block|formula/(machine|compiled|compiled/block)/'
)
layer_faults=$(
  for rule in "${formula_layers[@]}"; do
    folder=${rule%%|*} allowed=${rule#*|}
    [ -d "$folder" ] || continue
    grep -nE '#include "formula/' "$folder"/*.h "$folder"/*.cpp 2>/dev/null |
      grep -vE "#include \"(formula/ByteCode\.h|($allowed)[^/]+)\"" || true
  done
  grep -rnE --include='*.cpp' --include='*.h' '#include "formula/' search ui bench main.cpp |
    grep -v '/tests/' | grep -vE '#include "formula/(F_mdl|EncloseF|ByteCode)\.h"' || true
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
# The release build also carries the embedding, package and installed-tree
# checks as labelled tests (ctest -L embed, -L package, -L installed), run
# with the others at the end.
cmake --preset release -DPLOTIKS_SYSTEM_CHECKS=ON >/dev/null
tidy_status=0
run-clang-tidy-14 -p build -quiet -j "$jobs" "^$PWD/(formula|search)/.*\.cpp$" \
  >"$scratch/tidy.log" 2>&1 || tidy_status=$?
grep -v -e '^clang-tidy-14 ' -e '^[0-9]* warnings\? generated\.$' "$scratch/tidy.log" || true
if [ "$tidy_status" -ne 0 ]; then
  echo "clang-tidy found problems in the core libraries" >&2
  exit 1
fi

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer =="
cmake --workflow --preset sanitize-fuzz

echo "== the fuzzers' engine is the program's =="
# Both builds are configured by now (the release one for clang-tidy).
scripts/compare-engine-flags.py build build-asan

echo "== tests =="
cmake --workflow --preset release
