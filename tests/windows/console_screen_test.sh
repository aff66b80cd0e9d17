#!/usr/bin/env bash
# One run of randomizer.exe in a Windows console under a pseudo-terminal of
# 80 by 25, with wine's cmd.exe as the interpreter and the clock frozen
# inside a tick: console_harness starts it and reads the console back cell
# by cell, and the cells, the cursor and the exit code must equal the
# expected screen.
#
#   console_screen_test.sh SCREEN EXPECTED WINE HARNESS RANDOMIZER FROZEN-TIME
set -euo pipefail
screen=$1 expected=$2 wine=$3 harness=$4 program=$5 frozen=$6

game=$(mktemp -d)
captures=$(mktemp -d)
trap 'rm -rf "$game" "$captures"' EXIT
for variant in 1 2 3 4; do
  printf 'variant %s' "$variant" > "$game/kenemy.$variant"
done
printf 'live' > "$game/kenemy.dat"

argument=""
no_color=""
case $screen in
  flow_2) ;;
  flow_3) argument=" 3" ;;
  flow_4) argument=" 4" ;;
  variant_missing) rm "$game/kenemy.2" ;;  # the frozen tick draws variant 2 of 2
  no_color) no_color=1 ;;
  *) echo "console_screen_test: no screen named $screen" >&2; exit 2 ;;
esac

# A path of this machine as wine's drive Z: spells it.
windows_path() {
  printf 'Z:%s' "${1//\//\\}"
}

dump="$captures/dump.txt"
command="stty rows 25 cols 80; cd '$game' && NO_COLOR='$no_color' NO_FAKE_STAT=1 faketime -f '$frozen'"
command+=" '$wine' '$harness' '$(windows_path "$dump")' 'C:\\windows\\system32\\cmd.exe'"
command+=" '$(windows_path "$program")$argument'"
timeout --foreground 50 script -qfec "$command" /dev/null > "$captures/terminal" </dev/null

if ! diff -u "$expected" "$dump"; then
  echo "console_screen_test: the screen of $screen differs from $expected" >&2
  exit 1
fi
