#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
# the normal build, then the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, with a short run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

werror=OFF
[ -n "${CI:-}" ] && werror=ON

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DPLOTIKS_WERROR=$werror
cmake --build build -j "$jobs"

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DPLOTIKS_WERROR=$werror \
  -DCMAKE_CXX_COMPILER=clang++-14 -DPLOTIKS_SANITIZE=ON -DPLOTIKS_BENCH=OFF -DPLOTIKS_FUZZ=ON
cmake --build build-asan -j "$jobs"

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer =="
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600

echo "== tests =="
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600
