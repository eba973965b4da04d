#!/usr/bin/env bash
# Canvas benchmark, on a densely tagged 141-page document (as an office suite exports a long
# manual). Launch to the first page shown should take under 1 s on top of the engine's "inspect"
# of the file; paging through every page, fitted and at 200 %, should never stall the GUI thread
# for 16 ms or more. The canvas is timed in-process (bench_canvas) under the offscreen platform
# unless a display is set. Run on demand:
#   bench/canvas.sh [build folder]        (default: build/dev)
# Launch to the first page as a person waits for it (the engine's "inspect" and then the canvas's
# launch) should take at most twice Evince's time to its first page of the same document, drawn
# on a virtual X screen (Xvfb): installs Evince with apt-get when it is missing, as the
# recognition benchmark installs what it compares against, and leaves that row out when it
# cannot be installed.
# Prints the engine's inspect time, the canvas's launch time (best of five), Evince's time (best
# of three) and the longest stall of each paging run (best of three), and exits 1 when a goal is
# missed.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/dev}" && pwd)"
pages=141
source "$root/bench/timing.sh"

missing=()
for tool in evince:evince Xvfb:xvfb dbus-run-session:dbus-bin; do
    command -v "${tool%%:*}" >/dev/null || missing+=("${tool##*:}")
done
if ((${#missing[@]})); then
    apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}" ||
        true
fi

cmake --build "$build" --target bench_canvas bench_screen_ink bench_engine_dense pdf-engine \
    >/dev/null
canvas="$(find "$build" -name bench_canvas -type f -perm -u+x | head -n 1)"
ink="$(find "$build" -name bench_screen_ink -type f -perm -u+x | head -n 1)"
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

# Seconds from Evince's start to its first page drawn on a fresh virtual screen (white root
# window, so only what Evince draws is dark), with a fresh home folder so that no remembered
# page or zoom applies.
evince_first_page() {
    local screen="$work/screen" display="$work/display" server viewer watcher
    rm -rf "$screen" "$work/home" && mkdir -p "$screen" "$work/home"
    : >"$display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -fbdir "$screen" -wr -nolisten tcp \
        3>"$display" 2>/dev/null &
    server=$!
    for _ in $(seq 200); do
        [[ -s "$display" && -s "$screen/Xvfb_screen0" ]] && break
        sleep 0.05
    done
    "$ink" "$screen/Xvfb_screen0" 10 >"$work/ink" &
    watcher=$!
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local" \
        DISPLAY=":$(head -n 1 "$display")" dbus-run-session -- evince "$document" \
        >/dev/null 2>&1 &
    viewer=$!
    wait "$watcher" || true
    # Evince ends with its display.
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    wait "$viewer" 2>/dev/null || true
    cat "$work/ink"
}

runs=3
inspect=$(best_time run_engine "$engine" "$work/job" '{"operation":"inspect"}')
launch=$(best_of 5 first-page "$document")
read -r fitted fitted_event <<<"$(best_paging fit)"
read -r zoomed zoomed_event <<<"$(best_paging 200)"
first_page=$(echo "$inspect + $launch" | bc -l)
evince=""
if command -v evince >/dev/null && command -v Xvfb >/dev/null; then
    for _ in 1 2 3; do
        value="$(evince_first_page)"
        [[ -n "$value" ]] && evince=$(lesser "$evince" "$value")
    done
fi

printf 'document: %s pages, %s bytes\n' "$pages" "$(stat -c %s "$document")"
printf 'engine inspect:                 %.3f s\n' "$inspect"
printf 'canvas launch to first page:    %.3f s (goal under 1 s)\n' "$launch"
printf 'launch to first page (inspect and canvas): %.3f s\n' "$first_page"
if [[ -n "$evince" ]]; then
    printf "Evince's first page:            %.3f s (goal: ours at most twice)\n" "$evince"
else
    echo "Evince's first page:            not measured (Evince or Xvfb missing)"
fi
printf 'longest stall paging, fitted:   %.1f ms, longest event %.1f ms (goal under 16 ms)\n' \
    "$fitted" "$fitted_event"
printf 'longest stall paging, 200 %%:    %.1f ms, longest event %.1f ms (goal under 16 ms)\n' \
    "$zoomed" "$zoomed_event"
bench_row "canvas launch to first page, s (anchor: 1 s on top of inspect $(printf '%.3f' "$inspect") s)" \
    "$launch" 1 1
if [[ -n "$evince" ]]; then
    bench_row "launch to first page: inspect and canvas, s (anchor: Evince's first page)" \
        "$first_page" "$evince" 2
fi
bench_row "canvas paging fitted, longest stall ms (anchor: 16 ms)" "$fitted" 16 1
bench_row "canvas paging at 200 %, longest stall ms (anchor: 16 ms)" "$zoomed" 16 1
(($(echo "$launch < 1 && $fitted < 16 && $zoomed < 16" | bc -l))) &&
    { [[ -z "$evince" ]] || (($(echo "$first_page <= 2 * $evince" | bc -l))); }
