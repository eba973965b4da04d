#!/usr/bin/env bash
# Text contrast benchmark. Measuring the contrast of a 100-page text document should take at most
# 1.25 times as long as the page layer needs to render the same pages at the same scale, one page
# after another as the measurement does. Run on demand:
#   bench/checks/contrast.sh [build folder] [file.pdf]   (default: build/dev; a document made of
#                                                        100 copies of a page of the corpus)
# Prints both times (best of three runs) and their ratio, and exits 1 when the ratio is above
# 1.25. Use an optimised build without sanitizers for figures that mean something.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build/dev}"
runs=3
source "$root/bench/timing.sh"

cmake --build "$build" --target bench_contrast >/dev/null
bench="$(find "$build" -name bench_contrast -type f -perm -u+x | head -n 1)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
document="${2:-}"
if [[ -z "$document" ]]; then
    document="$(corpus_copies "$build" "$work" 100)"
fi

render=$(best_time "$bench" render "$document")
measure=$(best_time "$bench" measure "$document")
ratio=$(echo "$measure / $render" | bc -l)

printf 'document: %s (%s bytes)\n' "$document" "$(stat -c %s "$document")"
printf 'rendering only:          %.3f s\n' "$render"
printf 'contrast measurement:    %.3f s\n' "$measure"
printf 'ratio:                   %.2f (target at most 1.25)\n' "$ratio"
bench_row "contrast (anchor: rendering only)" "$measure" "$render" 1.25
(( $(echo "$ratio <= 1.25" | bc -l) ))
