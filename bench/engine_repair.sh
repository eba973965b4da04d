#!/usr/bin/env bash
# Engine repair benchmark: "repair" with a title, language and tab-order draft on a 500-page
# tagged document should take at most 1.5 times as long as rewriting the same file with
# `qpdf in.pdf out.pdf`. The repair's time includes answering the inspection of the file it
# wrote. Run on demand:
#   bench/engine_repair.sh [build folder]        (default: build/dev)
# Builds what it needs, prints both times (best of five runs) and their ratio, and exits 1 when
# the repair takes longer than the limit.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/dev}"
pages=500
runs=5
limit=1.5

cmake --build "$build" --target pdf-engine bench_validator_document >/dev/null
engine="$(find "$build/stage" -path '*pdf-engine/pdf-engine' -type f | head -n 1)"
writer="$(find "$build" -name bench_validator_document -type f -perm -u+x | head -n 1)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/job"
"$writer" "$pages" "$work/job/source.pdf"
digest="$(sha256sum "$work/job/source.pdf" | cut -d ' ' -f 1)"
request="{\"operation\":\"repair\",\"source_sha256\":\"$digest\",\"edits\":{\"title\":\"Garden \
almanac\",\"language\":\"en-GB\",\"nodes\":[],\"orders\":[],\"forms\":[],\"links\":[],\
\"bookmarks\":[],\"structure_tab_order\":true}}"

# Runs the engine as the application does: in the job folder, with a fixed environment and the
# request on standard input.
repair() {
    (cd "$work/job" && echo "$request" |
        env -i PATH=/usr/bin:/bin LANG=en_US.UTF-8 TMPDIR="$work/job" "$engine")
}

rewrite() {
    qpdf "$work/job/source.pdf" "$work/rewritten.pdf"
}

source "$(dirname "${BASH_SOURCE[0]}")/timing.sh"

if ! repair | grep -q '"ok":true'; then
    echo "the engine refused the repair" >&2
    exit 1
fi
qpdf_time=$(best_time rewrite)
repair_time=$(best_time repair)
ratio=$(echo "$repair_time / $qpdf_time" | bc -l)
printf 'qpdf %.3fs, repair %.3fs, ratio %.2f (limit %s)\n' "$qpdf_time" "$repair_time" \
    "$ratio" "$limit"
(( $(echo "$ratio <= $limit" | bc -l) ))
