#!/usr/bin/env bash
# Storage benchmark: saving a project whose PDF is 250 MiB and opening it again should take at
# most 1.5 times as long as `sha256sum`, `cp` and `sync` of the same bytes, and the round trip
# should need at most 1.3 times the project's bytes of memory above what the process holding the
# open project already has. Run on demand:
#   bench/storage/run.sh [build folder] [MiB]        (defaults: build/dev, 250)
# Prints both times (best of five runs), their ratio and the memory of the round trip (GNU time's
# peak less what the open project held), and exits 1 when either goal is missed.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build/dev}"
mebibytes="${2:-250}"
runs=5

cmake --build "$build" --target bench_storage_round_trip >/dev/null
program="$(find "$build" -name bench_storage_round_trip -type f -perm -u+x | head -n 1)"

# The work folder is on the disk of the build, not in a memory-backed /tmp, so `sync` and the
# project store's own synchronisation both reach the disk.
work="$(mktemp -d "$build/storage-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
pdf="$work/large.pdf"
head -c $((mebibytes * 1024 * 1024)) /dev/urandom >"$pdf"
mkdir "$work/projects"

source "$(dirname "${BASH_SOURCE[0]}")/../timing.sh"

anchor() {
    rm -f "$work/copy.pdf"
    sha256sum "$pdf" && cp "$pdf" "$work/copy.pdf" && sync "$work/copy.pdf"
}
anchor_time=$(best_time anchor)

# Best time of the round trip as the program measures it, and the memory of its last run.
ours_time=""
for _ in $(seq "$runs"); do
    rm -f "$work/projects/"*
    /usr/bin/time -f 'peak %M' -o "$work/peak" "$program" "$pdf" "$work/projects" >"$work/out"
    seconds=$(sed -n 's/^seconds //p' "$work/out")
    if [[ -z "$ours_time" ]] || (( $(echo "$seconds < $ours_time" | bc -l) )); then
        ours_time="$seconds"
    fi
done
held=$(sed -n 's/^held //p' "$work/out")
peak=$(sed -n 's/^peak //p' "$work/peak")
project_kib=$(( $(stat -c %s "$work/projects/"*.pelorin) / 1024 ))

ratio=$(echo "$ours_time / $anchor_time" | bc -l)
memory=$(echo "($peak - $held) / $project_kib" | bc -l)
printf 'PDF: %d MiB; project file: %d KiB\n' "$mebibytes" "$project_kib"
printf 'sha256sum + cp + sync:  %.3f s\n' "$anchor_time"
printf 'save + reopen:          %.3f s, ratio %.2f (target at most 1.5)\n' "$ours_time" "$ratio"
printf 'memory: peak %d KiB, open project %d KiB, round trip %.2f times the project (target at most 1.3)\n' \
    "$peak" "$held" "$memory"
bench_row "save + reopen, $mebibytes MiB (anchor: sha256sum + cp + sync)" "$ours_time" \
    "$anchor_time" 1.5
bench_row "round-trip memory, KiB (anchor: the project's bytes)" "$((peak - held))" \
    "$project_kib" 1.3
(( $(echo "$ratio <= 1.5 && $memory <= 1.3" | bc -l) ))
