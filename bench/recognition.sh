#!/usr/bin/env bash
# Text recognition benchmark: recognising a 20-page scan should take no longer, in wall-clock
# time, than `ocrmypdf -l eng scan.pdf out.pdf` (Debian's ocrmypdf with its defaults) on the
# same file, with equal or better word accuracy. Run on demand:
#   bench/recognition.sh [build folder] [original.pdf]
# (default: build/dev; an original typeset from the prose of the GNU licence texts that Debian
# installs). The scan is the original rendered at 300 dpi in grey with pdftoppm and made
# image-only with img2pdf. Word accuracy is 1 - word edit distance / reference words, the
# reference being pdftotext of the original. OCRmyPDF is scored on pdftotext of its output, and
# recognition likewise on pdftotext of the invisible text layer that a searchable copy gets from
# its lines (pdftotext joins words hyphenated at line ends, which a transcript keeps as printed);
# the accuracy of the transcript's own text is printed too.
# Installs the tools it needs with apt-get when they are missing. Prints both times (best of
# $runs runs, default 1) and accuracies, and exits 1 when either goal is missed.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/dev}" && pwd)"
original="${2:-}"
pages=20
runs="${runs:-1}"
source "$root/bench/timing.sh"

missing=()
for tool in ocrmypdf:ocrmypdf img2pdf:img2pdf pdftoppm:poppler-utils pdftotext:poppler-utils \
    qpdf:qpdf groff:groff-base ps2pdf:ghostscript bc:bc; do
    command -v "${tool%%:*}" >/dev/null || missing+=("${tool##*:}")
done
# groff-base has the groff command but not the -ms macros that typeset the original.
groff -ms -Tps </dev/null >/dev/null 2>&1 || missing+=(groff)
if ((${#missing[@]})); then
    apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
fi

cmake --build "$build" --target bench_recognition bench_word_accuracy >/dev/null
recognizer="$(find "$build" -name bench_recognition -type f -perm -u+x | head -n 1)"
accuracy="$(find "$build" -name bench_word_accuracy -type f -perm -u+x | head -n 1)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if [[ -z "$original" ]]; then
    # Plain prose typeset by groff (Times, 11 pt, filled paragraphs) and cut to $pages pages.
    original="$work/original.pdf"
    {
        echo .LP
        for licence in GPL-3 GFDL-1.3 LGPL-2.1; do
            sed -e 's/\\/\\e/g' -e "s/^[.']/\\\\\&&/" "/usr/share/common-licenses/$licence"
        done
    } | groff -ms -Tps -P-pletter | ps2pdf - "$work/typeset.pdf"
    qpdf "$work/typeset.pdf" --pages . "1-$pages" -- "$original"
fi

pdftoppm -r 300 -gray -png "$original" "$work/page"
img2pdf "$work"/page-*.png -o "$work/scan.pdf"
pdftotext "$original" "$work/reference.txt"

recognise() { "$recognizer" "$work/scan.pdf" "$work/transcript.txt" "$work/layer.pdf"; }
ocrmypdf_run() { ocrmypdf -q -l eng "$work/scan.pdf" "$work/ocrmypdf.pdf"; }

ours_time=$(best_time recognise)
ocrmypdf_time=$(best_time ocrmypdf_run)
# Timing ignores failures: a run that failed left no output.
for output in layer.pdf ocrmypdf.pdf; do
    [[ -s "$work/$output" ]] || { echo "no $output was written" >&2; exit 1; }
done
pdftotext "$work/ocrmypdf.pdf" "$work/ocrmypdf.txt"
pdftotext "$work/layer.pdf" "$work/layer.txt"
ours_accuracy=$("$accuracy" "$work/reference.txt" "$work/layer.txt")
transcript_accuracy=$("$accuracy" "$work/reference.txt" "$work/transcript.txt")
ocrmypdf_accuracy=$("$accuracy" "$work/reference.txt" "$work/ocrmypdf.txt")

printf 'scan: %s pages at 300 dpi grey (%s bytes), %s cores\n' \
    "$(pdfinfo "$work/scan.pdf" | sed -n 's/^Pages: *//p')" "$(stat -c %s "$work/scan.pdf")" "$(nproc)"
printf 'ocrmypdf -l eng:   %.1f s, word accuracy %.4f\n' "$ocrmypdf_time" "$ocrmypdf_accuracy"
printf 'recognition:       %.1f s, word accuracy %.4f (its transcript as printed: %.4f)\n' \
    "$ours_time" "$ours_accuracy" "$transcript_accuracy"
bench_row "text recognition of a 20-page scan (anchor: ocrmypdf)" "$ours_time" "$ocrmypdf_time" 1
(($(echo "$ours_time <= $ocrmypdf_time && $ours_accuracy >= $ocrmypdf_accuracy" | bc -l)))
