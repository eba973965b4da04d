#!/usr/bin/env bash
# Inspection across the cores: the engine's "inspect" of the densely tagged 141-page manual that
# the canvas benchmark opens, with the pages collected on 8 threads, should take at most 0.35 of
# `qpdf --check` and `pdftotext` together on the same file in the same run, and on 1 thread no
# longer than the two tools (the engine's single-thread goal); the peak memory of the 8-thread
# inspection should stay within twice that of the 1-thread one. The thread count is set through
# PELORIN_ENGINE_WORKERS, as the engine reads it. Run on demand:
#   bench/engine_workers.sh [build folder]        (default: build/dev)
# Prints the cores this run may use, the times (best of five runs) and peaks per thread count,
# and exits 1 when a goal is missed.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/dev}" && pwd)"
pages=141
runs=5
source "$root/bench/timing.sh"

cmake --build "$build" --target pdf-engine bench_engine_dense >/dev/null
engine="$(find "$build/stage" -path '*pdf-engine/pdf-engine' -type f | head -n 1)"
writer="$(find "$build" -name bench_engine_dense -type f -perm -u+x | head -n 1)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/job"
"$writer" "$pages" "$work/job/source.pdf"

# The engine as the application runs it, with $1 threads collecting pages.
inspect() {
    (cd "$work/job" && echo '{"operation":"inspect"}' |
        env -i PATH=/usr/bin:/bin LANG=en_US.UTF-8 TMPDIR="$work/job" PELORIN_ENGINE_WORKERS="$1" \
            "$engine")
}

tools() {
    qpdf --check "$work/job/source.pdf" && pdftotext "$work/job/source.pdf" "$work/text.txt"
}

# Peak resident memory in kilobytes of one inspection on $1 threads.
peak_memory() {
    (cd "$work/job" && echo '{"operation":"inspect"}' |
        /usr/bin/time -f %M env -i PATH=/usr/bin:/bin TMPDIR="$work/job" \
            PELORIN_ENGINE_WORKERS="$1" "$engine" 2>"$work/memory" >/dev/null)
    tail -n 1 "$work/memory"
}

# Both thread counts must give the same reply.
if ! cmp -s <(inspect 1) <(inspect 8); then
    echo "the inspection on 8 threads differs from the one on 1 thread"
    exit 1
fi

cores=$(nproc)
tool_time=$(best_time tools)
one=$(best_time inspect 1)
eight=$(best_time inspect 8)
one_peak=$(peak_memory 1)
eight_peak=$(peak_memory 8)

printf 'document: %s pages, %s bytes; cores usable: %s\n' "$pages" \
    "$(stat -c %s "$work/job/source.pdf")" "$cores"
printf 'qpdf --check + pdftotext: %.3fs\n' "$tool_time"
printf 'inspect, 1 thread:        %.3fs (ratio %.2f, goal at most 1), peak %s KiB\n' "$one" \
    "$(echo "$one / $tool_time" | bc -l)" "$one_peak"
printf 'inspect, 8 threads:       %.3fs (ratio %.2f, goal at most 0.35), peak %s KiB (%.2f of 1 thread, goal at most 2)\n' \
    "$eight" "$(echo "$eight / $tool_time" | bc -l)" "$eight_peak" \
    "$(echo "$eight_peak / $one_peak" | bc -l)"
bench_row "inspect $pages-page manual, 8 threads on $cores cores (anchor: qpdf --check + pdftotext)" \
    "$eight" "$tool_time" 0.35
bench_row "inspect $pages-page manual, 1 thread (anchor: qpdf --check + pdftotext)" \
    "$one" "$tool_time" 1
bench_row "inspect $pages-page manual, peak KiB on 8 threads (anchor: on 1 thread)" \
    "$eight_peak" "$one_peak" 2
(($(echo "$eight <= 0.35 * $tool_time && $one <= $tool_time && $eight_peak <= 2 * $one_peak" |
    bc -l)))
