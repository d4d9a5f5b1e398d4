#!/usr/bin/env bash
# Desktop end-to-end tests: builds the program with its test-only WebDriver support
# (build/automation) and the Debian package (build/deb), then drives both under Xvfb:
# tests/e2e/ through WebKitWebDriver, the package with dpkg-deb, lintian and a real start.
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v WebKitWebDriver >/dev/null 2>&1; then
  echo "SKIPPED: the desktop end-to-end tests need WebKitWebDriver (Debian package webkit2gtk-driver)."
  echo "         Install it with: bash scripts/setup.sh test"
  exit 0
fi
bash scripts/setup.sh build runtime test

echo "::: automation build (build/automation)"
cmake --preset automation >/dev/null
cmake --build --preset automation

echo "::: Debian package (build/deb)"
bash scripts/deb.sh

echo "::: WebDriver and package tests"
npx vitest run --config vitest.e2e.config.ts
