#!/usr/bin/env bash
# Runs every test of the project and exits non-zero when any of them fails. Every suite runs:
# one that cannot (its script missing, a tool missing) fails the run with a line saying so.
# Ends with the time each phase took.
set -uo pipefail
cd "$(dirname "$0")/.."

failed=()
failures=()
times=()
# each phase's output is kept, so the end of the run can repeat what failed in it
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
step() {
  local name="$1" started=$SECONDS outcome=ok log="$logs/${#times[@]}.log"
  shift
  echo "::: $name"
  "$@" 2>&1 | tee "$log"
  if [ "${PIPESTATUS[0]}" -ne 0 ]; then
    failed+=("$name")
    outcome=FAILED
    failures+=("$name: $(sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -aE '(FAIL|✗|×) ' | sort -u | head -20)")
  fi
  times+=("$(printf '%-40s %6d s  %s' "$name" $((SECONDS - started)) "$outcome")")
}
# suite NAME SCRIPT: a suite kept in a script of its own, which must be there
suite() {
  if [ ! -f "$2" ]; then
    echo "FAILED: $1: its script $2 is missing" >&2
    failed+=("$1")
    times+=("$(printf '%-40s %6s    %s' "$1" - "MISSING $2")")
    return
  fi
  step "$1" bash "$2"
}
print_times() {
  echo "::: time per phase"
  printf '%s\n' "${times[@]}"
  printf '%-40s %6d s\n' "total" "$SECONDS"
}

step "setup (packages, npm)" bash scripts/setup.sh build runtime test windows
if [ ${#failed[@]} -gt 0 ]; then
  print_times
  echo "FAILED: the setup; no test was run"
  exit 1
fi
step "typecheck" npm run --silent typecheck
step "unit tests" npx vitest run
# the bundle alone: `npm run build` would run the type check a second time
step "ui build" npm run --silent bundle
step "browser tests" npx vitest run --config vitest.browser.config.ts
suite "host build and tests" scripts/test-host.sh
suite "Windows build and checks under Wine" scripts/test-windows.sh
suite "desktop end-to-end tests" scripts/test-e2e.sh

print_times
if [ ${#failed[@]} -gt 0 ]; then
  echo "::: what failed"
  printf '%s\n' "${failures[@]}"
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "All test suites passed."
