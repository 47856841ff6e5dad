#!/usr/bin/env bash
# Retakes the manual's pictures: runs the tests of tools/manual-pictures.txt on SQLite in
# the build folder $1, then copies the screenshots they save (windows as PNG, printed
# pages as PDF) into docs/manual/images.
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

# A printed page (a PDF) becomes a picture of its first page.
for line in "${pictures[@]}"; do
  read -r _ screenshot picture <<<"$line"
  if [[ "$screenshot" == *.pdf ]]; then
    pdftoppm -png -r 80 -singlefile -f 1 -l 1 "$build/screenshots/$screenshot" "$images/${picture%.png}"
  else
    cp "$build/screenshots/$screenshot" "$images/$picture"
  fi
  echo "$picture <- $screenshot"
done
