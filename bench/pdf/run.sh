#!/usr/bin/env bash
# Content collector speed benchmark: collecting every page of a 500-page document should take
# about as long as `pdftotext` on it (target: at most twice as long). Run on demand:
#   bench/pdf/run.sh [build folder] [file.pdf]     (default: build/dev; a document made of 500
#                                                   copies of a tagged page of the corpus)
# Prints both times (best of five runs) and their ratio, and exits 1 when the ratio is above 2.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build/dev}"
runs=5
source "$root/bench/timing.sh"

cmake --build "$build" --target bench_content_collector >/dev/null
collector="$(find "$build" -name bench_content_collector -type f -perm -u+x | head -n 1)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
document="${2:-}"
if [[ -z "$document" ]]; then
    document="$(corpus_copies "$build" "$work" 500)"
fi

text=$(best_time pdftotext "$document" -)
collect=$(best_time "$collector" "$document")
ratio=$(echo "$collect / $text" | bc -l)

printf 'document: %s (%s bytes)\n' "$("$collector" "$document")" "$(stat -c %s "$document")"
printf 'pdftotext:          %.3f s\n' "$text"
printf 'content collector:  %.3f s\n' "$collect"
printf 'ratio:              %.2f (target at most 2)\n' "$ratio"
bench_row "content collector (anchor: pdftotext)" "$collect" "$text" 2
(( $(echo "$ratio <= 2" | bc -l) ))
