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
