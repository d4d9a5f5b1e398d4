#!/usr/bin/env bash
# Runs every test of the project and exits non-zero when any of them fails.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh build runtime test windows || exit 1

failed=()
step() {
  local name="$1"; shift
  echo "::: $name"
  if ! "$@"; then failed+=("$name"); fi
}

step "typecheck" npm run --silent typecheck
step "unit tests" npx vitest run
# the bundle alone: `npm run build` would run the type check a second time
step "ui build" npm run --silent bundle
if [ -d tests/browser ] && ls tests/browser/*.test.ts >/dev/null 2>&1; then
  step "browser tests" npx vitest run --config vitest.browser.config.ts
fi
if [ -f CMakeLists.txt ]; then
  step "host build and tests" bash scripts/test-host.sh
fi
if [ -f scripts/test-windows.sh ]; then
  step "Windows build and checks under Wine" bash scripts/test-windows.sh
fi
if [ -f scripts/test-e2e.sh ]; then
  step "desktop end-to-end tests" bash scripts/test-e2e.sh
fi

if [ ${#failed[@]} -gt 0 ]; then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "All test suites passed."
