#!/usr/bin/env bash
# Starts the game program as a person would (run it under with_xvfb.sh) and plays "new": the sample
# battle from the scenario list, the second side in "New Game Options", then "Begin Game". The game
# runs in its window for a while; then the player leaves it from the Game tab and quits from the start
# window, and the program must end by itself with code 0. The pictures of the list, the options, the
# in-game window, the leave question and the start window it returns to are kept; the orders delay
# written on "Begin Game" shows that the set-up was taken.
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
wait 3000
idle
shot game.png
# "Leave Game" on the Game tab, the same in the question, then "quit" on the start window.
click 180 166
idle
click 55 259
idle
wait 500
idle
shot leave.png
click 399 325
idle
wait 1000
idle
shot start.png
click 690 450
SCRIPT

play_script "$work/script.txt" 800x600 60
keep_pictures new_game_ list options game leave start
grep -q '^Orders Delay=0$' "$settings/Corvane Ridge.ini" || { echo "corvane_new_game_smoke: the set-up was not taken" >&2; exit 1; }
