#!/usr/bin/env bash
# Large-document benchmark: the inspection of a document tagged as densely as an office suite's
# export of a manual (765 marks and 1,000 colour instructions a page) must stay under 105 MB of
# JSON at 1,000 pages (the engine's 128 MiB reply cap with a fifth to spare), and opening it
# through the application's path (engine, bridge, decoding, saving the project and opening it
# again) must finish within the job runner's time budget for the engine (when the inspection
# cannot fit, on the largest document of that density that does). Run on demand:
#   bench/engine_large.sh [build folder] [pages]      (default: build/dev, 1000 pages)
# Prints the inspection's bytes by section, in total and per page, then the open time against
# the budget; exits 1 when either goal is missed.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$root/build/dev}")"
pages="${2:-1000}"
goal_bytes=105000000

cmake --build "$build" --target pdf-engine bench_engine_dense bench_inspection_sizes \
    bench_engine_open >/dev/null
engine="$(find "$build/stage" -path '*pdf-engine/pdf-engine' -type f | head -n 1)"
resources="$(dirname "$(dirname "$engine")")"
tool() { find "$build/bench" -name "$1" -type f -perm -u+x | head -n 1; }

source "$(dirname "${BASH_SOURCE[0]}")/timing.sh"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/job"
"$(tool bench_engine_dense)" "$pages" "$work/dense.pdf"
cp "$work/dense.pdf" "$work/job/source.pdf"

run_engine "$engine" "$work/job" '{"operation":"inspect"}' >"$work/reply.json"
reply_bytes=$(stat -c %s "$work/reply.json")
echo "inspection of $pages dense pages, bytes by section (key, total, per page):"
"$(tool bench_inspection_sizes)" "$work/reply.json" | column -t -s $'\t'
bench_row "inspection JSON of $pages dense pages, MB (anchor: the goal)" \
    "$(echo "$reply_bytes / 1000000" | bc -l)" "$(echo "$goal_bytes / 1000000" | bc -l)" 1
status=0
cap_bytes=134217728
if ((reply_bytes >= goal_bytes)); then
    echo "the inspection is $reply_bytes bytes, not under $goal_bytes"
    status=1
fi
# The reply grows with the pages; what the document holds once is a few kilobytes.
echo "pages of this density that fit: $((goal_bytes * pages / reply_bytes)) under the goal," \
    "$((cap_bytes * pages / reply_bytes)) under the engine's 128 MiB reply cap"

# A document whose inspection cannot fit is refused with a sentence; what opening costs is then
# shown on the largest document of this density that fits the goal.
opened_pages="$pages"
if ((reply_bytes >= goal_bytes)); then
    opened_pages=$((goal_bytes * pages / reply_bytes))
    "$(tool bench_engine_dense)" "$opened_pages" "$work/dense.pdf"
fi
if opened="$("$(tool bench_engine_open)" "$work/dense.pdf" "$resources" "$work/open" 2>&1)"; then
    seconds=$(sed -n 's/^seconds //p' <<<"$opened")
    budget=$(sed -n 's/^budget //p' <<<"$opened")
    printf 'open, save and reopen of %d pages: %.1fs (budget %ss)\n' "$opened_pages" "$seconds" \
        "$budget"
    bench_row "open $opened_pages dense pages: engine, bridge, decode, save, reopen (anchor: time budget)" \
        "$seconds" "$budget" 1
    (($(echo "$seconds <= $budget" | bc -l))) || status=1
else
    echo "opening failed: $opened"
    bench_row "open $opened_pages dense pages: engine, bridge, decode, save, reopen" - - "failed"
    status=1
fi
exit $status
