#!/usr/bin/env bash
# Opening benchmark: a person starts Pelorin with a PDF and waits for its first page. Goal: the
# median time to the first page drawn is at most twice Evince's (the GNOME document viewer) for
# the same file, on two documents: the densely tagged 141-page document of the canvas benchmark
# and a real tagged manual of more than 100 pages from a Debian documentation package ("Context
# Lua Documents", made by ConTeXt, in the package `context`), from its contents page on: the
# cover is a picture over the whole page, with no white paper by which to find the page on the
# screen, and the page after it holds one line, so qpdf copies pages 3 to 214 into a file that
# keeps the manual's catalog with its structure tree.
# Run on demand:
#   bench/opening.sh [build folder]        (default: build/dev)
#
# Method, the same for both programs:
# - each launch runs in a fresh home folder, with its own D-Bus session and a freshly unlocked
#   keyring (tests/keyring/run-in-keyring-session.sh), on its own virtual X screen (Xvfb,
#   1280 × 1024, a mid-grey root window, no window manager), so nothing is remembered between
#   runs;
#   Pelorin's walkthrough offer is marked as seen, as after its first use;
# - bench_screen_ink watches the screen from just before the program starts and finds when the
#   first page had been drawn: the page is the largest white area on the last screen, and the
#   first page was drawn at the first moment that area showed a page
#   and kept it for a second (its dark pixels, counted in 16-pixel cells, changing by at most
#   10 %), however the rest of the window came and went and wherever the program went afterwards
#   (bench/canvas/ScreenInk.cpp);
# - the two programs take turns (Pelorin first in odd rounds, Evince first in even ones), so a
#   change of the machine's load reaches both alike, and each gets $runs launches per document;
#   the medians count.
# The machine's one-minute load average is printed with each document's medians, as it was
# before its first launch and after its last: measure on an otherwise idle computer, since the
# engine inspects on every core while the page is drawn.
# Installs what it needs with apt-get when it is missing (Evince, Xvfb, xsetroot, the D-Bus and
# keyring daemons, and the manual's package without its recommendations), as the other
# benchmarks do.
# Prints every launch's time and the medians, and exits 1 when a ratio is above 2 or a launch of
# Pelorin showed no page.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/dev}" && pwd)"
runs="${PELORIN_OPENING_RUNS:-7}"
watched=15 # seconds each launch is watched: enough for Pelorin to settle after the page
limit=2
pages=141
manual=/usr/share/texmf/doc/context/documents/general/manuals/cld-mkiv.pdf
source "$root/bench/timing.sh"

missing=()
for tool in evince:evince Xvfb:xvfb xsetroot:x11-xserver-utils dbus-run-session:dbus-bin \
    gnome-keyring-daemon:gnome-keyring; do
    command -v "${tool%%:*}" >/dev/null || missing+=("${tool##*:}")
done
[[ -f "$manual" ]] || missing+=(context)
if ((${#missing[@]})); then
    apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
        --no-install-recommends "${missing[@]}"
fi

cmake --build "$build" --target pelorin pdf-engine bench_screen_ink bench_engine_dense >/dev/null
app="$build/stage/bin/pelorin"
ink="$(find "$build" -name bench_screen_ink -type f -perm -u+x | head -n 1)"
writer="$(find "$build" -name bench_engine_dense -type f -perm -u+x | head -n 1)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$writer" "$pages" "$work/dense.pdf"
qpdf "$manual" --pages "$manual" 3-z -- "$work/manual.pdf"

# One launch, inside its keyring session: the seconds to the first page of program "$3..." on a
# fresh virtual screen, watched by $1 for $2 seconds.
launch='
set -euo pipefail
ink="$1" watched="$2"
shift 2
mkdir -p "$XDG_CONFIG_HOME/Pelorin"
printf "[General]\nwalkthroughSeen=true\n" >"$XDG_CONFIG_HOME/Pelorin/Pelorin.conf"
screen="$HOME/screen"
mkdir "$screen"
exec {display_pipe}<> <(:)
Xvfb -displayfd "$display_pipe" -screen 0 1280x1024x24 -fbdir "$screen" -noreset -nolisten tcp \
    >/dev/null 2>&1 &
xvfb=$!
read -r -t 30 -u "$display_pipe" number
for _ in $(seq 200); do
    [[ -s "$screen/Xvfb_screen0" ]] && break
    sleep 0.05
done
DISPLAY=":$number" xsetroot -solid "#808080"
"$ink" "$screen/Xvfb_screen0" "$watched" >"$HOME/seconds" &
watcher=$!
DISPLAY=":$number" QT_QPA_PLATFORM=xcb "$@" >/dev/null 2>&1 &
viewer=$!
status=0
wait "$watcher" || status=1
kill -TERM "$viewer" 2>/dev/null || true
for _ in $(seq 100); do
    kill -0 "$viewer" 2>/dev/null || break
    sleep 0.1
done
kill -KILL "$viewer" 2>/dev/null || true
wait "$viewer" 2>/dev/null || true
kill "$xvfb" 2>/dev/null || true
wait "$xvfb" 2>/dev/null || true
cat "$HOME/seconds"
exit "$status"
'

# The seconds to the first page of program "$@" (empty when none was drawn).
first_page() {
    local seconds
    seconds="$("$root/tests/keyring/run-in-keyring-session.sh" bash -c "$launch" launch "$ink" \
        "$watched" "$@" 2>/dev/null | tail -n 1)" || true
    [[ "$seconds" =~ ^[0-9]+\.[0-9]+$ ]] && echo "$seconds"
    return 0
}

median() {
    sort -n | awk '{ value[NR] = $1 }
        END { if (NR == 0) exit; if (NR % 2) print value[(NR + 1) / 2];
              else printf "%.4f\n", (value[NR / 2] + value[NR / 2 + 1]) / 2 }'
}

printf 'load average before: %s\n' "$(cut -d ' ' -f 1-3 /proc/loadavg)"
status=0
for name in dense manual; do
    document="$work/dense.pdf"
    label="dense $pages-page document"
    if [[ "$name" == manual ]]; then
        document="$work/manual.pdf"
        label="tagged $(pdfinfo "$document" 2>/dev/null | sed -n 's/^Pages: *//p')-page manual"
    fi
    : >"$work/$name-ours" && : >"$work/$name-evince"
    load_before="$(cut -d ' ' -f 1 /proc/loadavg)"
    for round in $(seq "$runs"); do
        order=(ours evince)
        ((round % 2)) || order=(evince ours)
        for program in "${order[@]}"; do
            if [[ "$program" == ours ]]; then
                seconds="$(first_page "$app" "$document")"
            else
                seconds="$(first_page evince "$document")"
            fi
            printf '%s, %s, round %s: %s\n' "$label" "$program" "$round" "${seconds:-no page}"
            if [[ -n "$seconds" ]]; then
                echo "$seconds" >>"$work/$name-$program"
            elif [[ "$program" == ours ]]; then
                status=1
            fi
        done
    done
    ours="$(median <"$work/$name-ours")"
    evince="$(median <"$work/$name-evince")"
    load="load $load_before to $(cut -d ' ' -f 1 /proc/loadavg)"
    if [[ -z "$ours" || -z "$evince" ]]; then
        echo "$label: no page was drawn" >&2
        bench_row "opening to the first page: $label, s ($load)" - - "$limit"
        status=1
        continue
    fi
    ratio=$(echo "$ours / $evince" | bc -l)
    printf '%s: Pelorin %.3f s, Evince %.3f s (medians of %s), ratio %.2f (limit %s), %s\n' \
        "$label" "$ours" "$evince" "$runs" "$ratio" "$limit" "$load"
    bench_row "opening to the first page: $label, s (anchor: Evince, medians; $load)" "$ours" \
        "$evince" "$limit"
    (($(echo "$ratio <= $limit" | bc -l))) || status=1
done
printf 'load average after: %s\n' "$(cut -d ' ' -f 1-3 /proc/loadavg)"
exit $status
