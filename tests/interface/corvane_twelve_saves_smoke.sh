#!/usr/bin/env bash
# Starts the game program as a person would (run it under with_xvfb.sh) and loads the last of twelve
# saved games lying beside eight folders, more than the load dialog's list shows: the list's scroll
# bar brings the twelfth into view, a click picks it and Open loads it. The twelfth was saved forty
# minutes into the battle and the others in its first minute, so the in-game picture tells which was
# loaded (its clock stands at 06:40). Then "Leave Game" and "Quit Corvane Ridge" end the program.
#
#   corvane_twelve_saves_smoke.sh <corvane> <picture folder>
set -euo pipefail

source "$(dirname "$0")/corvane_smoke_setup.sh" "$@"
runner="$(dirname "$program")/run_scenario"
fixture="$(dirname "$program")/Scenarios/Fixture.crs"
saves="$work/saves"
mkdir -p "$saves"
"$runner" "$fixture" --minutes 2 --save-at 1 "$saves/Game 01.crg" >/dev/null
"$runner" "$fixture" --minutes 41 --save-at 40 "$saves/Game 12.crg" >/dev/null
for game in 02 03 04 05 06 07 08 09 10 11; do
    cp "$saves/Game 01.crg" "$saves/Game $game.crg"
done
for folder in 1 2 3 4 5 6 7 8; do
    mkdir "$saves/Folder $folder"
done

{
    typed_load_lines "$saves"
    cat <<SCRIPT
wait 300
idle
shot folder.png
SCRIPT
    # The list's down arrow until its last row shows.
    for press in $(seq 12); do
        printf 'click 688 436\nidle\n'
    done
    cat <<'SCRIPT'
click 360 437
idle
wait 300
idle
shot twelfth_picked.png
click 661 467
idle
wait 3000
idle
shot twelfth_loaded.png
SCRIPT
    leave_and_quit_lines
} >"$work/script.txt"

play_script "$work/script.txt" debug 180
keep_pictures twelve_saves_ folder twelfth_picked twelfth_loaded
