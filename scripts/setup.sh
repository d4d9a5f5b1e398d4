#!/usr/bin/env bash
# Installs what the build and the tests need: Debian packages of the named groups
# (build, runtime, test, assets, bench, windows) and the npm packages of the lock file.
# Idempotent, and quick when everything is already in place.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh

pkgs=()
for group in "$@"; do
  case "$group" in
    build) pkgs+=($BUILD_PACKAGES) ;;
    runtime) pkgs+=($RUNTIME_PACKAGES) ;;
    test) pkgs+=($TEST_PACKAGES) ;;
    assets) pkgs+=($ASSET_PACKAGES) ;;
    bench) pkgs+=($BENCH_PACKAGES) ;;
    windows) pkgs+=($WINDOWS_PACKAGES) ;;
    *) echo "unknown package group: $group" >&2; exit 2 ;;
  esac
done
command -v node >/dev/null 2>&1 || pkgs+=(nodejs npm)
bash scripts/ensure-apt.sh "${pkgs[@]}"

# npm ci only when the lock file changed since the last install
stamp=node_modules/.rw2-installed
if [ ! -f "$stamp" ] || [ package-lock.json -nt "$stamp" ]; then
  npm ci --no-audit --no-fund
  touch "$stamp"
fi
