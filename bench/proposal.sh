#!/usr/bin/env bash
# Proposal benchmark: how well the engine's tag proposal reads documents of many producers,
# against the authors' own tags (HTML manuals printed to tagged PDF by LibreOffice and Chromium)
# and against the documents' own bookmarks (untagged PDFs of TeX engines, texinfo, Sphinx,
# DocBook, groff, LibreOffice, Quartz, Distiller...), with a sweep of beamer, TikZ and pgfplots
# documents through the engine's inspect. bench/proposal/run says what each column means.
# Builds its corpora from Debian packages into ~/.cache/pelorin/proposal-corpora on its first run
# (bench/proposal/corpora; the lists are bench/proposal/*.tsv), which takes several minutes.
# Run on demand:
#   bench/proposal.sh [build folder]        (default: build/dev)
# It is the slowest benchmark (17 minutes on eight cores shared with builds):
# PELORIN_BENCH_PROPOSAL=quick measures a quarter of each producer's documents, and
# PELORIN_BENCH_PROPOSAL=skip leaves it out of bench/run. Exits 1 when a total misses its goal.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/dev}" && pwd)"
source "$root/bench/timing.sh"

options=()
case "${PELORIN_BENCH_PROPOSAL:-full}" in
skip)
    bench_row "proposal (skipped: PELORIN_BENCH_PROPOSAL=skip)" - - -
    exit 0
    ;;
quick) options+=(--quick) ;;
esac

cmake --build "$build" --target pdf-engine >/dev/null
"$root/bench/proposal/corpora" >&2
exec "$root/bench/proposal/run" \
    --engine "$build/stage/lib/pelorin/resources/pdf-engine/pdf-engine" "${options[@]}"
