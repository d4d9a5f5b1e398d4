#!/usr/bin/env bash
# `make bench`: builds the Release program with the benchmarks (build/bench) and the program's
# WebDriver build (build/automation, which only shows the walks where the controls lie), then
# prints the benchmark tables. The report is also written to build/bench/results.md
# (docs/performance.md quotes it); the final look of each contender is saved beside it.
# Figures, never verdicts.
#   RUNS=<n>          start-up runs per contender (default 5)
#   PARTS=<list>      only these of start,rest,keys,loaded (default all four; loaded: the letter
#                     keys again while another program keeps one core busy)
#   SOAK_MINUTES=<n>  instead: leave the game screen alone for n minutes and report its memory
#                     each minute (build/bench/soak.md)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh build runtime test bench
echo "::: builds (build/bench, build/automation)"
cmake --preset bench >/dev/null
cmake --build --preset bench --target rabenwort2 rw2-floor rw2-request-bench rw2-xwin
cmake --preset automation >/dev/null
cmake --build --preset automation --target rabenwort2
# serves web-dist/ to the Chromium contender, answered by the host's request handler
bash scripts/build-test-server.sh

npx rolldown bench/measure/main.ts --platform node --format cjs --external playwright-core --external webdriver \
  --file build/bench/measure.cjs >/dev/null
measure=(node build/bench/measure.cjs
  --floor=build/bench/bench/rw2-floor
  --automation=build/automation/host/rabenwort2
  --release=build/bench/host/rabenwort2
  --xwin=build/bench/tools/xwin/rw2-xwin
  --manifest=build/bench/host/generated/web_resources.manifest
  --request-json=build/bench/request.json)

if [ -n "${SOAK_MINUTES:-}" ]; then
  echo "::: the game screen at rest for $SOAK_MINUTES minutes"
  "${measure[@]}" --soak-minutes="$SOAK_MINUTES" --out=build/bench/soak.md
  exit 0
fi

echo "::: request handler vs. bare Brotli decode"
build/bench/bench/rw2-request-bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_out=build/bench/request.json --benchmark_out_format=json

echo "::: on the screen: start-up, memory, CPU at rest, key to repaint; sizes"
"${measure[@]}" --runs="${RUNS:-5}" --parts="${PARTS:-start,rest,keys,loaded}" --shots=build/bench/shots --out=build/bench/results.md
