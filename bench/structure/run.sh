#!/usr/bin/env bash
# Structure plan speed benchmark: validating and editing the largest plan (100,000 elements,
# nested as deep as allowed) and building each read-only view of it should each take at most
# 500 ms. Run on demand:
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
awk -v target="$target" '$2 + 0 > target { slow = 1 } END { exit slow }' <<<"$times"
