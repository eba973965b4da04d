#!/usr/bin/env bash
# End to end: scripts/screenshot opens a PDF in the staged application on a virtual display and
# writes the main window once its first page is drawn; the canvas area must show the page.
#
#   screenshot-shows-page.sh FILE.pdf          PELORIN_STAGE_DIR names the staged tree
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

# Skipped (CTest's SKIP_RETURN_CODE) only where no virtual display can be made.
if ! command -v Xvfb >/dev/null; then
    echo "Skipped: Xvfb is not installed."
    exit 77
fi

out="$(mktemp -d "${TMPDIR:-/tmp}/pelorin-screenshot.XXXXXXXX")"
trap 'rm -rf "$out"' EXIT
PELORIN_SCREENSHOT_DIR="$out" "$root/scripts/screenshot" "$1"
if [[ ! -s "$out/main-window.png" ]]; then
    echo "No screenshot of the main window was written." >&2
    exit 1
fi
if ! "$root/scripts/capture-window" --page-shown "$out/main-window.png"; then
    echo "The canvas area of the screenshot is blank." >&2
    exit 1
fi
echo "The screenshot shows the page."
