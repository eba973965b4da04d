#!/usr/bin/env bash
# Engine speed benchmark: "inspect" of a document should take no longer than `qpdf --check` and
# `pdftotext` together on the same file, and its memory should stay within what one document
# needs. Measured on a 500-page tagged document from the fixture builder and on the tagged files
# of the shared corpus that pass their PDF/UA test, and 100 pages of one of them that is a PDF/A
# file with an sRGB output intent. Run on demand:
#   bench/engine_inspect.sh [build folder]        (default: build/dev)
# Builds what it needs, prints the engine's start-up time (a request it refuses at once), then per
# document the times (best of five runs), their ratio and the engine's peak memory, and exits 1
# when inspecting any document takes longer than the two tools.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/dev}"
pages=500
runs=5

cmake --build "$build" --target pdf-engine bench_validator_document >/dev/null
engine="$(find "$build/stage" -path '*pdf-engine/pdf-engine' -type f | head -n 1)"
writer="$(find "$build" -name bench_validator_document -type f -perm -u+x | head -n 1)"
corpus="$(sed -n 's/^PELORIN_CORPUS_DIR:PATH=//p' "$build/CMakeCache.txt")"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$writer" "$pages" "$work/many-pages.pdf"

# Runs the engine as the application does: in a job folder holding source.pdf, with a fixed
# environment and the request on standard input.
inspect() {
    cp "$1" "$work/job/source.pdf"
    (cd "$work/job" && echo '{"operation":"inspect"}' |
        env -i PATH=/usr/bin:/bin LANG=en_US.UTF-8 TMPDIR="$work/job" "$engine")
}

# The engine's fixed cost: starting, loading its libraries and answering without opening a PDF.
startup() {
    (cd "$work/job" && echo '{"operation":"none"}' |
        env -i PATH=/usr/bin:/bin LANG=en_US.UTF-8 TMPDIR="$work/job" "$engine")
}

tools() {
    qpdf --check "$1" && pdftotext "$1" "$work/text.txt"
}

source "$(dirname "${BASH_SOURCE[0]}")/timing.sh"

# Peak resident memory of one inspection, in kilobytes.
peak_memory() {
    cp "$1" "$work/job/source.pdf"
    (cd "$work/job" && echo '{"operation":"inspect"}' |
        /usr/bin/time -f %M env -i PATH=/usr/bin:/bin TMPDIR="$work/job" "$engine" \
            2>"$work/memory" >/dev/null)
    tail -n 1 "$work/memory"
}

mkdir -p "$work/job"
documents=("$work/many-pages.pdf")
if [[ -d "$corpus/pdfua1" ]]; then
    # 100 pages of a PDF/A file whose catalog, with its sRGB output intent, is kept.
    pdfa="$corpus/pdfua1/7.21.3.3-t02-pass-a.pdf"
    mapfile -t copies < <(yes 1 | head -n 100)
    # qpdf exits with 3 when it only warned about the file.
    qpdf "$pdfa" --pages "$pdfa" "$(IFS=,; echo "${copies[*]}")" -- "$work/pdfa-pages.pdf" || true
    [[ -f "$work/pdfa-pages.pdf" ]] && documents+=("$work/pdfa-pages.pdf")
    while IFS= read -r file; do
        documents+=("$file")
    done < <(find "$corpus/pdfua1" -name '*-pass-*.pdf' | sort)
fi

printf 'engine start-up: %.3fs\n' "$(best_time startup)"
slower=0
printf '%-40s %8s %10s %10s %7s %9s\n' document KiB tools inspect ratio 'peak KiB'
for document in "${documents[@]}"; do
    tool_time=$(best_time tools "$document")
    inspect_time=$(best_time inspect "$document")
    ratio=$(echo "$inspect_time / $tool_time" | bc -l)
    printf '%-40s %8d %9.3fs %9.3fs %7.2f %9d\n' "$(basename "$document")" \
        $(( $(stat -c %s "$document") / 1024 )) "$tool_time" "$inspect_time" "$ratio" \
        "$(peak_memory "$document")"
    bench_row "inspect $(basename "$document") (anchor: qpdf --check + pdftotext)" \
        "$inspect_time" "$tool_time" 1
    if (( $(echo "$ratio > 1" | bc -l) )); then
        slower=$((slower + 1))
    fi
done
echo "documents slower than qpdf --check and pdftotext together: $slower"
(( slower == 0 ))
