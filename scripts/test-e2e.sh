#!/usr/bin/env bash
# Desktop end-to-end tests: builds the program with its test-only WebDriver support
# (build/automation) and the Debian package (build/deb), then drives both under Xvfb:
# tests/e2e/ through WebKitWebDriver, the package with dpkg-deb, lintian and a real start.
# Exits non-zero on any failure, a missing driver included.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh build runtime test
if ! command -v WebKitWebDriver >/dev/null 2>&1; then
  echo "FAILED: the desktop end-to-end tests need WebKitWebDriver (Debian package webkit2gtk-driver)," >&2
  echo "        which scripts/setup.sh test did not install." >&2
  exit 1
fi

echo "::: automation build (build/automation)"
cmake --preset automation >/dev/null
cmake --build --preset automation

echo "::: Debian package (build/deb)"
bash scripts/deb.sh

echo "::: no test-only code in the release program"
bash scripts/check-no-test-code.sh build/release/host/rabenwort2
# the check itself must see the WebDriver support where it is built in
if bash scripts/check-no-test-code.sh build/automation/host/rabenwort2 >/dev/null 2>&1; then
  echo "FAILED: the check finds no WebDriver support even in build/automation" >&2
  exit 1
fi

echo "::: WebDriver and package tests"
npx vitest run --config vitest.e2e.config.ts
