#!/usr/bin/env bash
# Runs one command against a real Secret Service: a private D-Bus session with its own GNOME
# keyring, unlocked with a random password made for this run, in a fresh temporary home whose
# folders are deleted afterwards (a keyring kept from an earlier run would stay locked).
#
#   run-in-keyring-session.sh COMMAND [ARGUMENTS...]
set -euo pipefail

if (($# == 0)); then
    echo "usage: $0 COMMAND [ARGUMENTS...]" >&2
    exit 2
fi

for tool in dbus-run-session dbus-send gnome-keyring-daemon; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is missing: install the packages listed in scripts/packages" >&2
        exit 2
    fi
done

root="$(mktemp -d "${TMPDIR:-/tmp}/pelorin-keyring.XXXXXXXX")"
cleanup() { rm -rf "$root"; }
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

export HOME="$root/home"
export XDG_DATA_HOME="$root/data"
export XDG_CONFIG_HOME="$root/config"
export XDG_CACHE_HOME="$root/cache"
export XDG_RUNTIME_DIR="$root/runtime"
mkdir -m 0700 "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"

# The keyring password never appears on a command line; it reaches the daemon on its input.
PELORIN_KEYRING_PASSWORD="$(head -c 32 /dev/urandom | base64)"
export PELORIN_KEYRING_PASSWORD

inner='
set -euo pipefail
printf "%s" "$PELORIN_KEYRING_PASSWORD" |
    gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null &
daemon=$!
unset PELORIN_KEYRING_PASSWORD
stop() { kill "$daemon" 2>/dev/null || true; wait "$daemon" 2>/dev/null || true; }
trap stop EXIT
for _ in $(seq 100); do
    if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
        grep -q "boolean true"; then
        "$@"
        exit
    fi
    kill -0 "$daemon" 2>/dev/null || break
    sleep 0.1
done
echo "The keyring daemon did not start." >&2
exit 2
'

status=0
dbus-run-session -- bash -c "$inner" keyring-session "$@" || status=$?
exit "$status"
