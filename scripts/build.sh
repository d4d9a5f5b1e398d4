#!/usr/bin/env bash
# Builds the UI (when its sources changed) and the Release program into build/release.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release
