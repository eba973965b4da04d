#!/usr/bin/env bash
# Engine repair benchmark, two figures:
#  1. "repair" with a title, language and tab-order draft on a 500-page tagged document should
#     take at most 1.5 times as long as rewriting the same file with `qpdf in.pdf out.pdf`;
#  2. "repair" with a whole new structure plan on a 141-page tagged manual at most 3 times as
#     long. The plan is built from the manual's inspection as a person restructuring it would:
#     its first top tag becomes the Document, holding one paragraph per tag that holds content
#     (figures, formulas, links, forms and annotations keep their roles), every other tag merged
#     into it.
# The repair's time includes answering the inspection of the file it wrote. Run on demand:
#   bench/engine_repair.sh [build folder] [manual.pdf]     (default: build/dev and a 141-page
#                                                           tagged document from the fixtures)
# Builds what it needs, prints both times (best of five runs) and their ratio per figure, and
# exits 1 when a repair takes longer than its limit.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/dev}" && pwd)"
manual="${2:-}"
pages=500
manual_pages=141
runs=5

cmake --build "$build" --target pdf-engine bench_validator_document >/dev/null
engine="$(find "$build/stage" -path '*pdf-engine/pdf-engine' -type f | head -n 1)"
writer="$(find "$build" -name bench_validator_document -type f -perm -u+x | head -n 1)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/timing.sh"

# The fixed lists every draft carries.
lists='"nodes":[],"orders":[],"forms":[],"links":[],"bookmarks":[]'

mkdir -p "$work/job"
"$writer" "$pages" "$work/job/source.pdf"
digest="$(sha256sum "$work/job/source.pdf" | cut -d ' ' -f 1)"
request="{\"operation\":\"repair\",\"source_sha256\":\"$digest\",\"edits\":{\"title\":\"Garden \
almanac\",\"language\":\"en-GB\",$lists,\"structure_tab_order\":true}}"
status=0
compare_with_qpdf "repair" "$engine" "$work/job" "$request" 1.5 || status=1

mkdir -p "$work/plan"
if [[ -n "$manual" ]]; then
    cp "$manual" "$work/plan/source.pdf"
else
    "$writer" "$manual_pages" "$work/plan/source.pdf"
fi
digest="$(sha256sum "$work/plan/source.pdf" | cut -d ' ' -f 1)"
run_engine "$engine" "$work/plan" '{"operation":"inspect"}' >"$work/inspection.json"
request="$(jq -c --arg digest "$digest" '.result as $inspection
    | ["Figure", "Formula", "Link", "Form", "Annot"] as $kept
    | $inspection.nodes[0].id as $top
    | [$inspection.nodes[1:][]
        | {id, role: (if (.effective_role | IN($kept[])) then .effective_role else "P" end),
           holds: ((($inspection.node_marks[.id] // []) | length) > 0
                   or (.effective_role | IN($kept[])))}] as $tags
    | {operation: "repair", source_sha256: $digest,
       edits: {nodes: [], orders: [], forms: [], links: [], bookmarks: [],
               structure: ([{id: $top, role: "Document", content: [],
                             merges: [$tags[] | select(.holds | not) | .id]}]
                           + [$tags[] | select(.holds)
                              | {id, role, parent: $top, content: []}])}}' \
    "$work/inspection.json")"
compare_with_qpdf "structure plan repair" "$engine" "$work/plan" "$request" 3 || status=1
exit "$status"
