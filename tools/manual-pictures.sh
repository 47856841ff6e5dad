#!/usr/bin/env bash
# Retakes the manual's pictures: runs the tests of tools/manual-pictures.txt on SQLite in
# the build folder $1, then copies the screenshots they save into docs/manual/images.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
images="$here/../docs/manual/images"
mapfile -t pictures < <(grep -v -E '^\s*(#|$)' "$here/manual-pictures.txt")

# A picture is copied only when its test took it in this run.
tests=()
for line in "${pictures[@]}"; do
  read -r test screenshot _ <<<"$line"
  tests+=("$test")
  rm -f "$build/screenshots/$screenshot"
done
pattern="^($(IFS='|'; echo "${tests[*]}"))\$"
(cd "$build" && ctest --output-on-failure -LE postgresql -R "$pattern")

for line in "${pictures[@]}"; do
  read -r _ screenshot picture <<<"$line"
  cp "$build/screenshots/$screenshot" "$images/$picture"
  echo "$picture <- $screenshot"
done
