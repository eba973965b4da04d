#!/usr/bin/env bash
# Searchable-copy benchmark: "searchable_copy" of a 100-page scan should add at most 20% to the
# time `qpdf in.pdf out.pdf` needs to copy the same file. The operation's time includes
# answering the inspection of the copy it wrote. Run on demand:
#   bench/engine_searchable_copy.sh [build folder]        (default: build/dev)
# Builds what it needs, prints both times (best of five runs) and their ratio, and exits 1 when
# the copy takes longer than the limit.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/dev}" && pwd)"
pages=100
runs=5
limit=1.2

cmake --build "$build" --target pdf-engine bench_engine_scan >/dev/null
engine="$(find "$build/stage" -path '*pdf-engine/pdf-engine' -type f | head -n 1)"
writer="$(find "$build" -name bench_engine_scan -type f -perm -u+x | head -n 1)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/job"
"$writer" "$pages" "$work/job"
digest="$(sha256sum "$work/job/source.pdf" | cut -d ' ' -f 1)"
request="{\"operation\":\"searchable_copy\",\"source_sha256\":\"$digest\"}"

# Runs the engine as the application does: in the job folder, with a fixed environment and the
# request on standard input.
searchable_copy() {
    (cd "$work/job" && echo "$request" |
        env -i PATH=/usr/bin:/bin LANG=en_US.UTF-8 TMPDIR="$work/job" "$engine")
}

rewrite() {
    qpdf "$work/job/source.pdf" "$work/rewritten.pdf"
}

source "$(dirname "${BASH_SOURCE[0]}")/timing.sh"

if ! searchable_copy | grep -q '"ok":true'; then
    echo "the engine refused the searchable copy" >&2
    exit 1
fi
qpdf_time=$(best_time rewrite)
copy_time=$(best_time searchable_copy)
ratio=$(echo "$copy_time / $qpdf_time" | bc -l)
printf 'qpdf %.3fs, searchable copy %.3fs, ratio %.2f (limit %s)\n' "$qpdf_time" "$copy_time" \
    "$ratio" "$limit"
(( $(echo "$ratio <= $limit" | bc -l) ))
