#!/usr/bin/env bash
# Start-up benchmark: the engine's reply to an unknown operation and the validator's answer to
# `--version` should each take at most 1.5 times as long as `pdfinfo -v`. Each program starts
# $batch times in a row per measurement, the three take turns so that a busy machine slows them
# alike, and the best of $runs turns counts. Run on demand:
#   bench/startup.sh [build folder]        (default: build/dev)
# Builds what it needs, prints the time of one start of each program and the ratios, and exits 1
# when a ratio is above the limit.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/dev}" && pwd)"
runs=7
batch=40
limit=1.5

cmake --build "$build" --target pdf-engine pdf-validator >/dev/null
engine="$(find "$build/stage" -path '*pdf-engine/pdf-engine' -type f | head -n 1)"
validator="$(find "$build/stage" -path '*pdf-validator/pdf-validator' -type f | head -n 1)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
echo '{"operation":"no_such_operation"}' >"$work/request.json"
: >"$work/nothing"

source "$(dirname "${BASH_SOURCE[0]}")/timing.sh"

# Starts program $2... $batch times with standard input from file $1.
starts() {
    local input="$1"
    shift
    for _ in $(seq "$batch"); do
        "$@" <"$input" >/dev/null 2>&1 || true
    done
}

cd "$work" # the engine's job folder

anchor="" ours_engine="" ours_validator=""
for _ in $(seq "$runs"); do
    anchor=$(lesser "$anchor" "$(elapsed_time starts nothing pdfinfo -v)")
    ours_engine=$(lesser "$ours_engine" "$(elapsed_time starts request.json "$engine")")
    ours_validator=$(lesser "$ours_validator" \
        "$(elapsed_time starts nothing "$validator" --version)")
done

status=0
report() {
    local name="$1" ours="$2" ratio
    ratio=$(echo "$ours / $anchor" | bc -l)
    printf '%-36s %.2f ms, pdfinfo -v %.2f ms, ratio %.2f (limit %s)\n' "$name" \
        "$(echo "1000 * $ours / $batch" | bc -l)" "$(echo "1000 * $anchor / $batch" | bc -l)" \
        "$ratio" "$limit"
    bench_row "$name (anchor: pdfinfo -v)" "$(echo "$ours / $batch" | bc -l)" \
        "$(echo "$anchor / $batch" | bc -l)" "$limit"
    (($(echo "$ratio <= $limit" | bc -l))) || status=1
}
report "engine start-up (unknown operation)" "$ours_engine"
report "validator start-up (--version)" "$ours_validator"
exit $status
