#!/usr/bin/env bash
# Shows that the request fuzzer catches deliberate faults in the code it tests: applies one
# mutation at a time to a copy-backed source file, rebuilds the fuzz target, runs it for up to
# MAX_SECONDS and expects it to stop with a broken property. The sources are restored after each
# mutation (and on exit); nothing mutated is ever left in the tree.
# usage: host/fuzz/mutation-check.sh [MAX_SECONDS]   (needs the fuzz preset configured)
set -uo pipefail
cd "$(dirname "$0")/../.."
max_seconds=${1:-120}
fuzzer=build/fuzz/host/fuzz/rw2_fuzz_request
backup=$(mktemp -d)
restore() { for f in "$backup"/*; do [ -e "$f" ] && cp "$f" "host/src/$(basename "$f")"; done; }
trap 'restore; rm -rf "$backup"' EXIT

# name | file | python expression turning the file's text into the mutated text
mutations=(
  "resolves .. segments|url_path.cpp|s.replace('if (segment.empty() || segment == \".\") continue;', 'if (segment.empty() || segment == \".\") continue;\n        if (segment == \"..\") { key.erase(key.empty() ? 0 : key.rfind(\\'/\\')); continue; }')"
  "keeps the query in the path|url_path.cpp|s.replace('return rest.substr(0, rest.find_first_of(\"?#\"));', 'return rest.substr(0, rest.find_first_of(\"#\"));')"
  "sends no Content-Type header|request_handler.cpp|s.replace('response.headers.emplace_back(\"Content-Type\", response.content_type);', '')"
  "types sounds by their bytes only|request_handler.cpp|s.replace('found->key.ends_with(\".mp3\")', 'found->key.ends_with(\".mp4\")')"
  "leaves an escape at the end of the path undecoded|url_path.cpp|s.replace('i + 2 < text.size()', 'i + 3 < text.size()')"
)

failures=0
for entry in "${mutations[@]}"; do
  IFS='|' read -r name file expression <<< "$entry"
  cp "host/src/$file" "$backup/$file"
  python3 -c "import sys; s = open(sys.argv[1]).read(); t = $expression; assert t != s, 'mutation does not apply'; open(sys.argv[1], 'w').write(t)" "host/src/$file" || { echo "$name: NOT APPLIED"; failures=$((failures + 1)); continue; }
  if ! cmake --build --preset fuzz --target rw2_fuzz_request > "$backup/build.log" 2>&1; then
    echo "$name: BUILD FAILED"; tail -20 "$backup/build.log"; failures=$((failures + 1))
  else
    corpus=$(mktemp -d)
    started=$(date +%s)
    output=$("$fuzzer" -max_total_time="$max_seconds" -max_len=4096 -timeout=10 -dict=host/fuzz/request.dict "$corpus" host/fuzz/seeds 2>&1)
    took=$(( $(date +%s) - started ))
    rm -rf "$corpus" crash-* 2>/dev/null
    if grep -q "property broken" <<< "$output"; then
      echo "$name: caught after ${took} s ($(grep -m1 -o 'property broken: .*' <<< "$output"))"
    else
      echo "$name: NOT CAUGHT in ${max_seconds} s"; failures=$((failures + 1))
    fi
  fi
  cp "$backup/$file" "host/src/$file"
done
# the unmutated target again
cmake --build --preset fuzz --target rw2_fuzz_request > /dev/null 2>&1
exit $((failures > 0))
