#!/usr/bin/env bash
# Builds the desktop host in build/test and runs its tests: unit tests, the smoke test of the
# real program under Xvfb, and a short fuzzing run of the request handler (clang builds only).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(( $(nproc) < 2 ? $(nproc) : 2 ))

cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/test -j"$jobs"
ctest --test-dir build/test --output-on-failure -j1

if command -v clang++ >/dev/null 2>&1; then
  cmake -S . -B build/fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRW2_FUZZ=ON -DRW2_BUILD_TESTS=OFF -DRW2_BUILD_UI=OFF >/dev/null
  cmake --build build/fuzz -j"$jobs" --target rw2_fuzz_request
  ctest --test-dir build/fuzz --output-on-failure -R fuzz
else
  echo "clang++ not found: skipping the fuzzing run of the request handler"
fi
