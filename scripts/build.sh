#!/usr/bin/env bash
# Builds the UI and the desktop host into the given build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${1:-build/release}"
shift || true
if [ ! -f CMakeLists.txt ]; then
  npm run build
  echo "The desktop host is not built yet: the UI is in web-dist/, but there is no program to start." >&2
  exit 1
fi
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DRW2_BUILD_TESTS=OFF "$@" >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
