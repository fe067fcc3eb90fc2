#!/usr/bin/env bash
# The fire of a fight reaches the screen at normal speed, in the game program as a person plays it
# (run it under with_xvfb.sh). A new game draws its chances afresh, so where and when its first shots
# fall differs from game to game; this game is saved by run_scenario from the sample with a fixed seed
# two minutes in, just before the Axis' leading companies and the enemy's covering force exchange
# fire on the opening view, and loaded by typing its name into the load dialog. A saved game goes on
# as it would have, drawing on from its saved chances, so the same shots come at the same game minute
# in every run, whatever the machine's speed. The game plays at normal speed until a tracer's yellow
# shows on the map, then "Leave Game" and "Quit Corvane Ridge" end the program.
#
#   corvane_normal_speed_fire.sh <corvane> <picture folder>
set -euo pipefail

source "$(dirname "$0")/corvane_smoke_setup.sh" "$@"
runner="$(dirname "$program")/run_scenario"
sample="$(dirname "$program")/Scenarios/Sample.crs"
game="$work/Contact.crg"
"$runner" "$sample" --seed 1 --minutes 3 --save-at 2 "$game" >/dev/null

{
    typed_load_lines "$game"
    cat <<SCRIPT
# The map's open ground shows once the game has loaded.
until 480 600 60 50 E5D4A2 2 60000
wait 500
idle
shot loaded.png
# Normal speed until a tracer (small arms' yellow) shows on the map, at most a minute.
click 158 141
idle
until 228 0 796 768 EECE17 4 60000
shot normal_speed_tracer.png
# A moment on, the tracer has grown along its line of fire.
wait 150
shot normal_speed_tracer_grown.png
click 143 141
idle
SCRIPT
    leave_and_quit_lines
} >"$work/script.txt"

play_script "$work/script.txt" debug 200
keep_pictures "" loaded normal_speed_tracer normal_speed_tracer_grown
