#!/usr/bin/env bash
# Development loop: the Vite dev server on localhost (port in package.json) with live reload,
# and a desktop host built to load the UI from it instead of the embedded table. Stops the
# server on exit.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh build runtime
cmake --preset dev >/dev/null
cmake --build --preset dev
port=$(node -p "require('./package.json').config.devServerPort")
npx vite &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
# wait until the dev server answers before the window asks it for the start page
for _ in $(seq 50); do
  (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null && break
  sleep 0.2
done
./build/dev/host/rabenwort2
