#!/usr/bin/env bash
# The batch file that a document prints for starting DOSBox after the
# rotation, run exactly as printed with wine's cmd.exe, a stand-in for
# DOSBox at the path the batch file names, and the clock frozen inside a
# tick that draws the last variant. After a complete run the game must
# start and find the variant drawn; after a failed run it must not start.
#
#   batch_recipe_test.sh DOCUMENT WINE RANDOMIZER STAND_IN_GAME FROZEN-TIME
#
# The recipe is the one block of DOCUMENT (a fenced block of Markdown, or
# a block of plain text indented by four blanks) that names DOSBox.exe.
set -euo pipefail
document=$1 wine=$2 program=$3 game_program=$4 frozen=$5

fail() {
  echo "batch_recipe_test: $document: $*" >&2
  exit 1
}

recipe=$(awk '
  function finish() { if (block ~ /DOSBox\.exe/) { printf "%s", block; found++ } block = "" }
  /^```/ || /^[ \t]*$/ { finish(); next }
  { line = $0; sub(/^    /, "", line); block = block line "\n" }
  END { finish(); if (found != 1) exit 1 }' "$document") ||
  fail "no single block that names DOSBox.exe"

# What the recipe names: the argument, DOSBox's path and the game's folder.
argument=$(grep -oiE '^randomizer(\.exe)? [234]' <<<"$recipe" | grep -oE '[234]$') ||
  fail "the recipe runs no randomizer with an argument 2, 3 or 4"
dosbox=$(grep -oE '^"[^"]*DOSBox\.exe"' <<<"$recipe" | tr -d '"') ||
  fail "the recipe starts no DOSBox.exe by its full path"
folder=$(sed -nE 's/^cd \/d (.*)$/\1/Ip' <<<"$recipe" | tr -d '"\r')
[ -n "$folder" ] || fail "the recipe changes to no folder"

windows_path() {
  printf 'Z:%s' "${1//\//\\}"
}
unix_path() {
  "$wine" winepath.exe -u "$1" 2>/dev/null | tr -d '\r'
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch" "${game:-}"' EXIT
if [ "$folder" = "%~dp0" ]; then
  game=$scratch/game
else
  game=$(unix_path "$folder")
  [ -e "$game" ] && fail "$folder is there already: the test makes it and removes it"
fi
# The stand-in goes where DOSBox would be; it stays in the tests' prefix.
dosbox_unix=$(unix_path "$dosbox")
mkdir -p "$(dirname "$dosbox_unix")"
cp "$game_program" "$dosbox_unix"

# run_recipe variants: a fresh game folder with kenemy.1 to kenemy.<variants>
# of the four, the recipe and the program in it; runs the recipe there.
run_recipe() {
  rm -rf "$game"
  mkdir -p "$game"
  for variant in $(seq "$1"); do
    printf 'variant %s' "$variant" >"$game/kenemy.$variant"
  done
  printf 'live' >"$game/kenemy.dat"
  cp "$program" "$game/randomizer.exe"
  sed 's/$/\r/' <<<"$recipe" >"$game/start.bat"
  (cd "$scratch" && NO_FAKE_STAT=1 timeout 60 faketime -f "$frozen" "$wine" cmd.exe /c \
    "$(windows_path "$game/start.bat")" </dev/null >"$scratch/output" 2>&1) || true
}

run_recipe "$argument"
[ -f "$game/game-saw.txt" ] || fail "the game did not start after a complete run: $(cat "$scratch/output")"
[ "$(cat "$game/game-saw.txt")" = "variant $argument" ] ||
  fail "the game found \"$(cat "$game/game-saw.txt")\" in kenemy.dat, not variant $argument of $argument"

run_recipe $((argument - 1))
[ -f "$game/game-saw.txt" ] && fail "the game started after a failed run (the variant drawn was missing)"
grep -q 'Error 53' "$scratch/output" || fail "the failed run showed no error report: $(cat "$scratch/output")"
exit 0
