#!/usr/bin/env bash
# Fails when a program file holds test-only code: the WebDriver support (any name with
# "automation" in it) or the download folder variable of the end-to-end tests. Reads both
# 8-bit and UTF-16 strings (the Windows program's wide strings).
# usage: check-no-test-code.sh PROGRAM...
set -euo pipefail
status=0
for program in "$@"; do
  found=$({ strings -a "$program"; strings -a -e l "$program"; } |
    grep -Eio '[[:graph:]]*(automation|RW2_DOWNLOAD_FOLDER)[[:graph:]]*' | sort -u | head -n 5 | tr '\n' ' ' || true)
  if [ -n "$found" ]; then
    echo "FAILED: $program holds test-only code: $found" >&2
    status=1
  else
    echo "ok: $program holds no test-only code"
  fi
done
exit $status
