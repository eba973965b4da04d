#!/usr/bin/env bash
# Validator speed benchmark: validating a 500-page tagged document should take at most three
# times as long as `qpdf --check` on the same file. Run on demand:
#   bench/validator/run.sh [build folder]        (default: build/dev)
# Builds what it needs, prints both times (best of five runs) and their ratio, and exits 1
# when the ratio is above 3.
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
"$writer" "$pages" "$document"

source "$(dirname "${BASH_SOURCE[0]}")/../timing.sh"

check=$(best_time qpdf --check "$document")
validate=$(best_time "$validator" --format xml --flavour ua1 "$document")
ratio=$(echo "$validate / $check" | bc -l)

printf 'document: %d tagged pages, %s bytes\n' "$pages" "$(stat -c %s "$document")"
printf 'qpdf --check:            %.3f s\n' "$check"
printf 'pdf-validator (ua1):     %.3f s\n' "$validate"
printf 'ratio:                   %.2f (target at most 3)\n' "$ratio"
(( $(echo "$ratio <= 3" | bc -l) ))
