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

source "$(dirname "${BASH_SOURCE[0]}")/timing.sh"

compare_with_qpdf "searchable copy" "$engine" "$work/job" "$request" "$limit"
