#!/usr/bin/env bash
# Page rendering benchmark. Rendering a 100-page document through the page layer at 150 dpi on
# one core should take at most 1.1 times as long as `pdftoppm -r 150` on the same pages (crop
# boxes, written to a scratch folder), and the all-cores helper should scale with the cores it
# has. Run on demand:
#   bench/pdf/render.sh [build folder] [file.pdf]   (default: build/dev; a document made of 100
#                                                   copies of a page of the corpus)
# Prints the times (best of three runs), the ratio and the helper's speed-up per thread count,
# and exits 1 when the ratio is above 1.1. Use an optimised build without sanitizers for figures
# that mean something.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build/dev}"
runs=3
source "$root/bench/timing.sh"

cmake --build "$build" --target bench_page_renderer >/dev/null
renderer="$(find "$build" -name bench_page_renderer -type f -perm -u+x | head -n 1)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
document="${2:-}"
if [[ -z "$document" ]]; then
    document="$(corpus_copies "$build" "$work" 100)"
fi

poppler=$(best_time pdftoppm -r 150 -cropbox "$document" "$work/page")
layer=$(best_time "$renderer" "$document")
ratio=$(echo "$layer / $poppler" | bc -l)

printf 'document: %s (%s bytes)\n' "$document" "$(stat -c %s "$document")"
printf 'pdftoppm -r 150:         %.3f s\n' "$poppler"
printf 'page layer, one core:    %.3f s\n' "$layer"
printf 'ratio:                   %.2f (target at most 1.1)\n' "$ratio"

cores=$(nproc)
for threads in 1 2 4 "$cores"; do
    (( threads <= cores )) || continue
    helper=$(best_time "$renderer" "$document" "$threads")
    printf 'helper, %2d threads:      %.3f s (speed-up %.2f)\n' "$threads" "$helper" \
        "$(echo "$layer / $helper" | bc -l)"
done
bench_row "render, one core (anchor: pdftoppm -r 150)" "$layer" "$poppler" 1.1
(( $(echo "$ratio <= 1.1" | bc -l) ))
