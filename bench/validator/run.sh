#!/usr/bin/env bash
# Validator speed benchmark: validating a 500-page tagged document, its text set in an embedded
# TrueType font so that the font-program rules read a real program, against PDF/UA-1, PDF/UA-2 and
# PDF/A-2b should each take at most 0.7 times as long as `qpdf --check` on the same file with the
# pages read on every processor the benchmark may use (run it under `taskset` to choose them),
# and at most 1.5 times with one thread. Run on demand:
#   bench/validator/run.sh [build folder]        (default: build/dev)
# Builds what it needs, prints the times (best of five runs) and ratios, and exits 1 when a
# ratio is above its goal.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build/dev}"
pages=500
runs=5

cmake --build "$build" --target pdf-validator bench_validator_document >/dev/null
validator="$(find "$build/stage" -path '*pdf-validator/pdf-validator' -type f | head -n 1)"
writer="$(find "$build" -name bench_validator_document -type f -perm -u+x | head -n 1)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
document="$work/many-pages.pdf"
"$writer" "$pages" "$document" --embedded-font

source "$(dirname "${BASH_SOURCE[0]}")/../timing.sh"

check=$(best_time qpdf --check "$document")
printf 'document: %d tagged pages, %s bytes\n' "$pages" "$(stat -c %s "$document")"
printf 'qpdf --check:            %.3f s\n' "$check"
processors=$(nproc)
status=0
for flavour in ua1 ua2 2b; do
    for workers in 1 "$processors"; do
        goal=0.7
        ((workers == 1)) && goal=1.5
        validate=$(best_time "$validator" --format xml --flavour "$flavour" --workers "$workers" \
            "$document")
        ratio=$(echo "$validate / $check" | bc -l)
        printf 'pdf-validator (%s, %d threads): %.3f s, ratio %.2f (target at most %s)\n' \
            "$flavour" "$workers" "$validate" "$ratio" "$goal"
        bench_row "validator, $flavour, $workers threads (anchor: qpdf --check)" "$validate" \
            "$check" "$goal"
        (($(echo "$ratio <= $goal" | bc -l))) || status=1
    done
done
exit $status
