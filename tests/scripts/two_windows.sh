#!/usr/bin/env bash
# Two game programs on this machine's display play a game for two over 127.0.0.1, each driven by its
# input script: two_windows_host.input hosts (on port 1944, which must be free), two_windows_join.input
# joins once the host listens. Each program has settings of its own, with the survey counted as sent.
# The pictures both take land in the picture folder.
#
#   tests/scripts/two_windows.sh [corvane] [picture folder]     (defaults: build/bin/corvane, shots/)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
program=${1:-$here/../../build/bin/corvane}
pictures=${2:-shots}
[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || { echo "two_windows: no display" >&2; exit 1; }
if ss -ltn | grep -q ':1944 '; then
    echo "two_windows: port 1944 is in use" >&2
    exit 1
fi

work=$(mktemp -d)
host=""
cleanup() {
    [ -z "$host" ] || kill "$host" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$pictures"

# A machine's folder: its script, its settings and, as it plays, its pictures.
prepare() {
    mkdir -p "$work/$1/config/Quillon Works"
    printf '[Feedback]\nSent=1\n' >"$work/$1/config/Quillon Works/Corvane Ridge.ini"
    cp "$here/two_windows_$1.input" "$work/$1/"
}
play() {
    env -u CORVANE_BACKEND XDG_CONFIG_HOME="$work/$1/config" CORVANE_INPUT_SCRIPT="$work/$1/two_windows_$1.input" \
        timeout -s KILL 150 "$program" /resolution debug
}

prepare host
prepare join
play host &
host=$!
for _ in $(seq 100); do
    ss -ltn | grep -q ':1944 ' && break
    sleep 0.2
done
play join || echo "two_windows: the joining program ended with $?"
wait "$host" || echo "two_windows: the hosting program ended with $?"
host=""
cp "$work"/host/*.png "$work"/join/*.png "$pictures/"
echo "two_windows: pictures in $pictures"
