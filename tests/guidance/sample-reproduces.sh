#!/usr/bin/env bash
# scripts/make-walkthrough-sample writes exactly the committed base64 text of the sample.
set -euo pipefail
root="$1"
if ! /usr/bin/python3 -c 'import fontTools' 2>/dev/null; then
    echo "python3-fonttools is not installed (scripts/packages lists it)" >&2
    exit 77
fi
written="$(mktemp)"
trap 'rm -f "$written"' EXIT
"$root/scripts/make-walkthrough-sample" "$written"
cmp "$written" "$root/core/guidance/WalkthroughSample.inc"
