# Shared by the benchmark scripts: sourced, not run.

# Best wall-clock time in seconds of running the command $runs times.
best_time() {
    local best=""
    for _ in $(seq "$runs"); do
        local start end elapsed
        start=$(date +%s.%N)
        "$@" >/dev/null 2>&1 || true
        end=$(date +%s.%N)
        elapsed=$(echo "$end - $start" | bc -l)
        if [[ -z "$best" ]] || (( $(echo "$elapsed < $best" | bc -l) )); then
            best="$elapsed"
        fi
    done
    echo "$best"
}

# Writes a document of $3 copies of one tagged page of the corpus (found through the CMake cache
# of build folder $1) to folder $2 and prints its path.
corpus_copies() {
    local corpus page document
    corpus="$(sed -n 's/^PELORIN_CORPUS_DIR:PATH=//p' "$1/CMakeCache.txt")"
    page="$corpus/pdfua1/7.1-t03-pass-a.pdf"
    document="$2/copies-$3.pdf"
    mapfile -t copies < <(yes "$page" | head -n "$3")
    qpdf --empty --pages "${copies[@]}" -- "$document"
    echo "$document"
}
