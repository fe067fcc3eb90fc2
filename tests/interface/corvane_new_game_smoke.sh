#!/usr/bin/env bash
# Starts the game program as a person would (run it under with_xvfb.sh) and plays "new": the sample
# battle from the scenario list, the second side in "New Game Options", then "Begin Game". The game
# runs in its window until the time is up. The pictures of the list, the options and the in-game
# window are kept; the orders delay written on "Begin Game" shows that the set-up was taken.
#
#   corvane_new_game_smoke.sh <corvane> <picture folder>
set -euo pipefail

source "$(dirname "$0")/corvane_smoke_setup.sh" "$@"
cat >"$work/script.txt" <<'SCRIPT'
# The intro, once it shows, ended by a click; "new" on the start window, then "Sample" in the list and OK.
idle
wait 5000
click 400 300
idle
wait 1000
idle
click 190 288
idle
wait 500
idle
click 176 233
idle
shot list.png
click 517 391
idle
wait 1500
idle
# The second side, then "Begin Game".
click 472 141
idle
shot options.png
click 487 470
idle
wait 2000
idle
# The in-game window has taken the start window's place: its "quit" is not there now.
wait 3000
idle
shot game.png
click 690 450
SCRIPT

status=0
env -u CORVANE_BACKEND XDG_CONFIG_HOME="$work/config" CORVANE_INPUT_SCRIPT="$work/script.txt" \
    timeout -s KILL 50 "$program" /resolution 800x600 || status=$?
if [ "$status" -ne 124 ] && [ "$status" -ne 137 ]; then
    echo "corvane_new_game_smoke: the program ended with $status before its time was up" >&2
    exit 1
fi
for picture in list options game; do
    if [ ! -s "$work/$picture.png" ]; then
        echo "corvane_new_game_smoke: no $picture.png" >&2
        exit 1
    fi
    cp "$work/$picture.png" "$pictures/new_game_$picture.png"
done
grep -q '^Orders Delay=0$' "$settings/Corvane Ridge.ini" || { echo "corvane_new_game_smoke: the set-up was not taken" >&2; exit 1; }
