# Sourced by the tests of the include checks: a temporary folder `work` for a made-up tree, removed
# on exit, and `expect`, which runs the check named by `check` on that tree.

work="$(mktemp -d "${TMPDIR:-/tmp}/pelorin-includes.XXXXXXXX")"
trap 'rm -rf "$work"' EXIT
fail() {
    echo "$*" >&2
    exit 1
}

# Runs the check on the tree; it must end with `status` and print `expected` on a line of its
# standard output.
expect() {
    local name="$1" status="$2" expected="$3" output actual=0
    output="$("$check" "$work" 2>/dev/null)" || actual=$?
    [[ "$actual" -eq "$status" ]] || fail "$name: exit status $actual, not $status: $output"
    if [[ -n "$expected" ]]; then
        grep -qxF "$expected" <<<"$output" || fail "$name: no line \"$expected\" in: $output"
    fi
}
