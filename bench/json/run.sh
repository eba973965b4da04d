#!/usr/bin/env bash
# JSON writing benchmark: writing a map stays linear in its entries, so four times the entries
# (the marks of 50,000 and of 200,000 tags) should take at most about four times as long
# (target: at most six, for noise). Run on demand:
#   bench/json/run.sh [build folder]        (default: build/dev)
# Prints both times (best of five runs) and their ratio, and exits 1 when the ratio is above 6.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build/dev}"
runs=5

cmake --build "$build" --target bench_json_map >/dev/null
writer="$(find "$build" -name bench_json_map -type f -perm -u+x | head -n 1)"

source "$(dirname "${BASH_SOURCE[0]}")/../timing.sh"

small=$(best_time "$writer" 50000)
large=$(best_time "$writer" 200000)
ratio=$(echo "$large / $small" | bc -l)

printf '50,000 entries:   %.3f s\n' "$small"
printf '200,000 entries:  %.3f s\n' "$large"
printf 'ratio:            %.2f (target at most 6)\n' "$ratio"
bench_row "JSON map of 200,000 entries (anchor: 50,000)" "$large" "$small" 6
(( $(echo "$ratio <= 6" | bc -l) ))
