#!/usr/bin/env bash
# Starts the game program at 1024x768 on a desktop with no window manager (run it under
# with_xvfb.sh, whose server has none): the chosen resolution fills the desktop, so the window the
# X server shows must be as large as the desktop, or the picture SDL lays out for the desktop is
# clipped and the pointer lands elsewhere than the player sees. The start window is pictured, its
# window's size on the server compared with the desktop's, and "quit" clicked.
#
#   corvane_bare_desktop_smoke.sh <corvane> <picture folder>
set -euo pipefail

source "$(dirname "$0")/corvane_smoke_setup.sh" "$@"
if ! command -v xwininfo >/dev/null || ! command -v xdpyinfo >/dev/null; then
    echo "corvane_bare_desktop_smoke: xwininfo and xdpyinfo (x11-utils) are missing; skipped" >&2
    exit 77
fi
cat >"$work/script.txt" <<'SCRIPT'
# The intro, once it shows, ended by a click; the start window is held for a while so its window
# can be measured.
idle
wait 5000
click 400 300
idle
wait 1000
idle
shot start.png
wait 3000
idle
click 800 497
SCRIPT

# The size of the program's window on the server, once the start window was pictured.
measure_window() {
    for _ in $(seq 100); do
        [ -s "$work/start.png" ] && break
        sleep 0.2
    done
    sleep 0.5
    xwininfo -root -tree | sed -n 's/^ *0x[0-9a-f]* "Corvane Ridge": .* \([0-9]*x[0-9]*\)+.*$/\1/p' |
        head -1 >"$work/window.txt"
}
measure_window &
measuring=$!
play_script "$work/script.txt" 1024x768 60
wait "$measuring"
keep_pictures bare_desktop_ start

desktop=$(xdpyinfo | sed -n 's/^ *dimensions: *\([0-9]*x[0-9]*\) pixels.*$/\1/p')
window=$(cat "$work/window.txt")
echo "corvane_bare_desktop_smoke: the window is ${window:-not found} on a desktop of $desktop"
[ -n "$window" ] && [ "$window" = "$desktop" ]
