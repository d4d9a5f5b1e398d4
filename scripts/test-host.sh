#!/usr/bin/env bash
# Builds the desktop host in build/test and runs its tests: unit tests, the smoke test of the
# real program under Xvfb, and a short fuzzing run of the request handler (built with clang).
set -euo pipefail
cd "$(dirname "$0")/.."

# The core stands alone: includes run from the backends to it, never from it to anything else.
if grep -rnE '#include "(\.\./|platform/)' host/src; then
  echo "host/src includes files from outside the core (above)" >&2
  exit 1
fi

cmake --preset test >/dev/null
cmake --build --preset test
ctest --preset test

if ! command -v clang++ >/dev/null 2>&1; then
  echo "FAILED: the fuzzing run of the request handler needs clang++ (scripts/setup.sh build)" >&2
  exit 1
fi
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
ctest --preset fuzz
