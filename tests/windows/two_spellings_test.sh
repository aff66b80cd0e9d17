#!/usr/bin/env bash
# randomizer.exe in a folder that tells case apart (wine's view of a Unix
# folder), where kenemy.dat or kenemy.bak stands beside its capitals: the run
# stops with error 64 before any command line, and every file is as it was.
#
#   two_spellings_test.sh WINE RANDOMIZER
set -euo pipefail
wine=$1 program=$2

fail() {
  echo "two_spellings_test: $*" >&2
  exit 1
}

check() {
  local name=$1
  game=$(mktemp -d)
  for variant in 1 2 3 4; do
    printf 'variant %s' "$variant" > "$game/kenemy.$variant"
  done
  printf 'live data' > "$game/kenemy.dat"
  printf 'old backup' > "$game/kenemy.bak"
  printf 'another spelling' > "$game/$name"
  local before after status=0 output
  before=$(cd "$game" && grep -r . | sort)
  output=$(cd "$game" && "$wine" "$program" 3 2>&1 </dev/null) || status=$?
  after=$(cd "$game" && grep -r . | sort)
  rm -rf "$game"
  [ "$status" = 1 ] || fail "$name: exit status $status, not 1: $output"
  grep -q 'Error 64  at pgm-ctr: ' <<<"$output" || fail "$name: no report of error 64: $output"
  grep -q 'RANDOMIZATION complete' <<<"$output" && fail "$name: the failed run says it is complete"
  [ "$before" = "$after" ] || fail "$name: the files changed: $before / $after"
}

check KENEMY.DAT
check KENEMY.BAK
echo "two_spellings_test: both caught before any command"
