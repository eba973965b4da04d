#!/usr/bin/env bash
# Structure plan speed benchmark: validating and editing the largest plan (100,000 elements,
# nested as deep as allowed) and building each read-only view of it should each take at most
# 500 ms; the structure preview of a list and the header candidates of a table cell should grow
# linearly: 40,000 items at most 6 times the time of 10,000 (4 when linear, 16 when each item costs
# all the others). Run on demand:
#   bench/structure/run.sh [build folder]        (default: build/dev)
# Prints the best of five runs of each operation and exits 1 when one is above the target.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build/dev}"
target=500

cmake --build "$build" --target bench_structure_plan >/dev/null
bench="$(find "$build" -name bench_structure_plan -type f -perm -u+x | head -n 1)"

times="$("$bench")"
printf '%s\ntarget: at most %d ms each\n' "$times" "$target"
source "$(dirname "${BASH_SOURCE[0]}")/../timing.sh"
while read -r operation milliseconds _; do
    bench_row "structure plan: ${operation%:} (ms)" "$milliseconds" - "at most $target ms"
done <<<"$times"
status=0
for operation in StructurePreview.list headerCandidates.cells; do
    growth="$(awk -v small="${operation}10000:" -v large="${operation}40000:" \
        '$1 == small { n = $2 } $1 == large { m = $2 } END { printf "%.2f", m / (n > 0 ? n : 1) }' \
        <<<"$times")"
    printf '%s growth from 10,000 to 40,000: %s (at most 6)\n' "$operation" "$growth"
    bench_row "structure growth: $operation, 40,000 / 10,000" "$growth" - "at most 6"
    if (($(echo "$growth > 6" | bc -l))); then
        status=1
    fi
done
awk -v target="$target" '$2 + 0 > target { slow = 1 } END { exit slow }' <<<"$times" || status=1
exit $status
