#!/usr/bin/env bash
# Brings the test-only HTTP front of the request handler (host/tools/test-server) up to date in
# the host's test build, build/test. It serves the web table packed from the current web-dist/,
# rebuilding the interface first when its sources changed. The browser tests and the benchmark
# load the interface through it.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(( $(nproc) < 2 ? $(nproc) : 2 ))
# configure every time: a target added since the last configure is otherwise unknown to make
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/test -j"$jobs" --target rw2-test-server >/dev/null
