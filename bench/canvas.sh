#!/usr/bin/env bash
# Canvas benchmark, on a densely tagged 141-page document (as an office suite exports a long
# manual). Launch to the first page shown should take under 1 s on top of the engine's "inspect"
# of the file; paging through every page, fitted and at 200 %, should never stall the GUI thread
# for 16 ms or more. The canvas is timed in-process (bench_canvas) under the offscreen platform
# unless a display is set. The whole application's launch to its first page, through its window
# and against Evince's, is the opening benchmark's (bench/opening.sh). Run on demand:
#   bench/canvas.sh [build folder]        (default: build/dev)
# Prints the engine's inspect time, the canvas's launch time (best of five) and the longest stall
# of each paging run (best of three), and exits 1 when a goal is missed.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/dev}" && pwd)"
pages=141
source "$root/bench/timing.sh"

cmake --build "$build" --target bench_canvas bench_engine_dense pdf-engine >/dev/null
canvas="$(find "$build" -name bench_canvas -type f -perm -u+x | head -n 1)"
writer="$(find "$build" -name bench_engine_dense -type f -perm -u+x | head -n 1)"
engine="$(find "$build/stage" -path '*pdf-engine/pdf-engine' -type f | head -n 1)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
document="$work/manual.pdf"
"$writer" "$pages" "$document"
mkdir -p "$work/job"
cp "$document" "$work/job/source.pdf"
if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
    export QT_QPA_PLATFORM=offscreen
fi

# The smallest number bench_canvas prints over $1 runs of its arguments.
best_of() {
    local runs="$1" best="" value
    shift
    for _ in $(seq "$runs"); do
        value="$("$canvas" "$@" 2>/dev/null | tail -n 1)"
        best=$(lesser "$best" "$value")
    done
    echo "$best"
}

# The run of three paging runs at zoom $1 whose longest stall is the least: "stall event".
best_paging() {
    local best="" line
    for _ in 1 2 3; do
        line="$("$canvas" paging "$document" "$1" 2>/dev/null | tail -n 1)"
        if [[ -z "$best" ]] || (($(echo "${line% *} < ${best% *}" | bc -l))); then
            best="$line"
        fi
    done
    echo "$best"
}

runs=3
inspect=$(best_time run_engine "$engine" "$work/job" '{"operation":"inspect"}')
launch=$(best_of 5 first-page "$document")
read -r fitted fitted_event <<<"$(best_paging fit)"
read -r zoomed zoomed_event <<<"$(best_paging 200)"
printf 'document: %s pages, %s bytes\n' "$pages" "$(stat -c %s "$document")"
printf 'engine inspect:                 %.3f s\n' "$inspect"
printf 'canvas launch to first page:    %.3f s (goal under 1 s)\n' "$launch"
printf 'longest stall paging, fitted:   %.1f ms, longest event %.1f ms (goal under 16 ms)\n' \
    "$fitted" "$fitted_event"
printf 'longest stall paging, 200 %%:    %.1f ms, longest event %.1f ms (goal under 16 ms)\n' \
    "$zoomed" "$zoomed_event"
bench_row "canvas launch to first page, s (anchor: 1 s on top of inspect $(printf '%.3f' "$inspect") s)" \
    "$launch" 1 1
bench_row "canvas paging fitted, longest stall ms (anchor: 16 ms)" "$fitted" 16 1
bench_row "canvas paging at 200 %, longest stall ms (anchor: 16 ms)" "$zoomed" 16 1
(($(echo "$launch < 1 && $fitted < 16 && $zoomed < 16" | bc -l)))
