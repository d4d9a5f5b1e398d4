#!/usr/bin/env bash
# `make bench`: builds the Release program with the benchmarks (build/bench) and the program's
# WebDriver build (build/automation), then prints the benchmark tables. The report is also
# written to build/bench/results.md (docs/performance.md quotes it). Figures, never verdicts.
# RUNS=<n> sets the start-up runs per contender (default 5).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh build runtime test
jobs=$(( $(nproc) < 2 ? $(nproc) : 2 ))

echo "::: builds (build/bench, build/automation)"
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DRW2_BENCH=ON -DRW2_BUILD_TESTS=OFF >/dev/null
cmake --build build/bench -j"$jobs" --target rabenwort2 rw2-floor rw2-request-bench
cmake -S . -B build/automation -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRW2_AUTOMATION=ON \
  -DRW2_BUILD_TESTS=OFF >/dev/null
cmake --build build/automation -j"$jobs" --target rabenwort2
# serves web-dist/ to the Chromium contender, answered by the host's request handler
bash scripts/build-test-server.sh

echo "::: request handler vs. bare Brotli decode"
build/bench/bench/rw2-request-bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_out=build/bench/request.json --benchmark_out_format=json

echo "::: start-up, memory, sizes, keypress latency"
npx rolldown bench/measure/main.ts --platform node --format cjs --external playwright-core \
  --file build/bench/measure.cjs >/dev/null
node build/bench/measure.cjs \
  --floor=build/bench/bench/rw2-floor \
  --game=build/automation/host/rabenwort2 \
  --release=build/bench/host/rabenwort2 \
  --manifest=build/bench/host/generated/web_resources.manifest \
  --request-json=build/bench/request.json \
  --runs="${RUNS:-5}" \
  --out=build/bench/results.md
