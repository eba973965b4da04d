#!/usr/bin/env bash
# Growth benchmark of the rendered checks: the link text of a page of links, the graphic
# contrast of a page of filled boxes and the sample of a line of words should grow linearly, so
# four times the items take at most 6 times as long (4 when linear, 16 when each item costs the
# whole page or line). Run on demand:
#   bench/checks/growth.sh [build folder]        (default: build/dev)
# Prints the best of three runs at 200 and 800 items and the ratio of each check, and exits 1
# when a ratio is above 6.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build/dev}"
limit=6
source "$root/bench/timing.sh"

cmake --build "$build" --target bench_contrast_growth >/dev/null
bench="$(find "$build" -name bench_contrast_growth -type f -perm -u+x | head -n 1)"

times="$("$bench")"
printf '%s\n' "$times"
status=0
for check in links fills words; do
    small=$(awk -v key="${check}200:" '$1 == key { print $2 }' <<<"$times")
    large=$(awk -v key="${check}800:" '$1 == key { print $2 }' <<<"$times")
    ratio=$(echo "$large / $small" | bc -l)
    printf '%s: %.2f times for 4 times the items (at most %s)\n' "$check" "$ratio" "$limit"
    bench_row "contrast growth: $check, 800 items (anchor: 200)" "$(echo "$large / 1000" | bc -l)" \
        "$(echo "$small / 1000" | bc -l)" "$limit"
    if (($(echo "$ratio > $limit" | bc -l))); then
        status=1
    fi
done
exit $status
