#!/usr/bin/env bash
# Starts the game program as a person would, on the desktop's display (run it under with_xvfb.sh),
# with an input script that waits for the start window, pictures it, hovers "new", pictures it again
# and clicks "quit". The survey counts as sent, so no survey program is started at the end.
#
#   corvane_smoke.sh <corvane> <picture folder>
set -euo pipefail

source "$(dirname "$0")/corvane_smoke_setup.sh" "$@"
cat >"$work/script.txt" <<'SCRIPT'
# The intro, once it shows, ended by a click; then the start window.
idle
wait 5000
click 400 300
idle
wait 1000
idle
shot start.png
move 190 288
idle
shot hover.png
click 690 450
SCRIPT

play_script "$work/script.txt" 800x600 60
keep_pictures smoke_ start hover
grep -q '^ScreenWidth=800$' "$settings/Corvane Ridge.ini" || { echo "corvane_smoke: ScreenWidth is not 800" >&2; exit 1; }
grep -q '^Sent=1$' "$settings/Corvane Ridge.ini" || { echo "corvane_smoke: Sent was changed" >&2; exit 1; }
