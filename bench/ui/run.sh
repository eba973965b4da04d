#!/usr/bin/env bash
# Sheet responsiveness benchmark: each sheet opened offscreen over generated projects at a tenth
# of the engine's limits and at the limits (10,000 bookmarks, 40,000 elements, 2,000 low-contrast
# lines on one page, 64,000 colour instructions, 2,000 hidden lines over 20,000 content items,
# 300 images, 20,000 tags each with an edit, 40,000 tags validated with 20 failed rules, the main
# window's content over 40,000 tags, a tag proposal of 20,000 elements, the Links tab over 10,000
# links, the Tag picker of 10,000 bookmarks over 40,000 tags), timed by bench_ui. Goal,
# at every size: no stall of the GUI thread above 200 ms while a sheet opens, nor above 50 ms for
# a keystroke, a change of selection (also right after typing), an edit that makes a new
# revision, a publication of the project or the first expansion of a failed rule; a button press
# is shown without a goal. The graphics contrast check runs on a worker: the whole page of 16,000
# shapes should take at most 6 times the page of 4,000 (4 when linear), and a cancellation should
# be heard within 50 ms.
# A stall is GUI-thread processor time between two turns of the event loop (the wall-clock time
# is shown beside it), so other work on a busy computer does not count against the sheet; each
# figure is the least of three runs. Run on demand:
#   bench/ui/run.sh [build folder] [sheet…]        (default: build/dev, every sheet)
# Exits 1 when a goal is missed.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build/dev}"
shift || true
runs=3

cmake --build "$build" --target bench_ui >/dev/null
bench="$(find "$build" -name bench_ui -type f -perm -u+x | head -n 1)"
if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
    export QT_QPA_PLATFORM=offscreen
fi

results="$(mktemp)"
trap 'rm -f "$results"' EXIT
for _ in $(seq "$runs"); do
    "$bench" "$@" >>"$results"
done

# The least of the runs for each sheet, size and step, in the order first printed.
best="$(awk -F'\t' '
    { key = $1 "\t" $2 "\t" $3
      if (!(key in thread)) { order[++n] = key; thread[key] = $4; wall[key] = $5 }
      else if ($4 + 0 < thread[key] + 0) { thread[key] = $4; wall[key] = $5 } }
    END { for (i = 1; i <= n; i++) print order[i] "\t" thread[order[i]] "\t" wall[order[i]] }
' "$results")"

source "$root/bench/timing.sh"
status=0
printf '%-22s %8s  %-22s %12s %12s  %s\n' sheet size step "thread ms" "wall ms" goal
declare -A whole
while IFS=$'\t' read -r sheet size step thread wall; do
    goal=""
    case "$step" in
    open) goal=200 ;;
    keystroke | selection | "selection after typing" | publication | edit | expansion | "model signal") goal=50 ;;
    "cancellation (worker)") goal=50 ;;
    "whole page (worker)") whole[$size]="$thread" ;;
    esac
    shown="${goal:+at most $goal ms}"
    printf '%-22s %8s  %-22s %12s %12s  %s\n' "$sheet" "$size" "$step" "$thread" "$wall" "$shown"
    bench_row "sheets: $sheet, $size, $step (ms)" "$thread" - "${shown:--}"
    if [[ -n "$goal" ]] && (($(echo "$thread > $goal || $thread < 0" | bc -l))); then
        status=1
    fi
done <<<"$best"
if [[ -n "${whole[4000]:-}" && -n "${whole[16000]:-}" ]]; then
    growth="$(echo "${whole[16000]} / (${whole[4000]} + 0.001)" | bc -l)"
    printf 'graphics check growth from 4,000 to 16,000 shapes: %.2f (at most 6)\n' "$growth"
    bench_row "sheets: graphics check growth, 16,000 / 4,000 shapes" \
        "$(printf '%.2f' "$growth")" - "at most 6"
    if (($(echo "$growth > 6" | bc -l))); then
        status=1
    fi
fi
exit $status
