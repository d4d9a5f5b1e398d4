#!/usr/bin/env bash
# Brings the test-only HTTP front of the request handler (host/tools/test-server) up to date in
# the host's test build, build/test. It serves the web table packed from the current web-dist/,
# rebuilding the interface first when its sources changed. The browser tests and the benchmark
# load the interface through it.
set -euo pipefail
cd "$(dirname "$0")/.."
# configure every time: a target added since the last configure is otherwise unknown to make
cmake --preset test >/dev/null
cmake --build --preset test --target rw2-test-server >/dev/null
