# Shared by the benchmark scripts: sourced, not run.

# Adds a row to the table `bench/run` prints: job $1, ours $2, anchor $3 (a time in seconds, or
# another measure named in the job) and goal $4 (the largest ratio of ours to the anchor, or a
# bound of its own). A script run by itself records nothing.
bench_row() {
    if [[ -n "${PELORIN_BENCH_ROWS:-}" ]]; then
        printf '%s\t%s\t%s\t%s\n' "$1" "$2" "$3" "$4" >>"$PELORIN_BENCH_ROWS"
    fi
}

# Wall-clock time in seconds of running the command once.
elapsed_time() {
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l
}

# The smaller of two times; an empty first one is no time yet.
lesser() {
    if [[ -z "$1" ]] || (($(echo "$2 < $1" | bc -l))); then
        echo "$2"
    else
        echo "$1"
    fi
}

# Best wall-clock time in seconds of running the command $runs times.
best_time() {
    local best=""
    for _ in $(seq "$runs"); do
        best=$(lesser "$best" "$(elapsed_time "$@")")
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

# Runs engine $1 as the application does: in job folder $2, with a fixed environment and request
# $3 on standard input.
run_engine() {
    (cd "$2" && echo "$3" | env -i PATH=/usr/bin:/bin LANG=en_US.UTF-8 TMPDIR="$2" "$1")
}

# Times operation $1 (engine $2, job folder $3 holding source.pdf, request $4) against qpdf
# rewriting the same source, prints both best times and their ratio, and fails when the ratio
# exceeds $5 or the engine refuses the request.
compare_with_qpdf() {
    local name="$1" engine="$2" job="$3" request="$4" limit="$5"
    operation() { run_engine "$engine" "$job" "$request"; }
    rewrite() { qpdf "$job/source.pdf" "$job/../rewritten.pdf"; }
    if ! operation | grep -q '"ok":true'; then
        echo "the engine refused the $name" >&2
        return 1
    fi
    local qpdf_time operation_time ratio
    qpdf_time=$(best_time rewrite)
    operation_time=$(best_time operation)
    ratio=$(echo "$operation_time / $qpdf_time" | bc -l)
    printf 'qpdf %.3fs, %s %.3fs, ratio %.2f (limit %s)\n' "$qpdf_time" "$name" "$operation_time" \
        "$ratio" "$limit"
    bench_row "$name (anchor: qpdf rewriting)" "$operation_time" "$qpdf_time" "$limit"
    (( $(echo "$ratio <= $limit" | bc -l) ))
}
