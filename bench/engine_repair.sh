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
build="$(cd "${1:-$root/build/dev}" && pwd)"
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

source "$(dirname "${BASH_SOURCE[0]}")/timing.sh"

compare_with_qpdf "repair" "$engine" "$work/job" "$request" "$limit"
