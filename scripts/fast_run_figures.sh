#!/usr/bin/env bash
# Figures of Run Fast Until in the sample battle, played in the game program as a player plays it
# (on Xvfb, its own if DISPLAY is unset), each run side by side with run_scenario on the same battle:
#   1. the game minutes a second of Run Fast Until from 05:00 to 09:00 in the program, against
#      run_scenario playing the same four hours at the same time, each pinned to a core of its own;
#   2. while Run Fast Until goes on to Day 4, 04:00: the time from a click on a side-bar tab (View,
#      Options, in turn) to the tab strip's new picture on the X server's screen.
# One block of lines a run, and the figures of every run at the end; the pictures the program took
# of its screen go to build/screenshots/fast_run (or PICTURES), named after their run.
#
# Usage: scripts/fast_run_figures.sh [RUNS]   (default 3)
# BUILD names the build tree (default build); CORES the two cores, program then run_scenario
# (default "2 3"); CLICKS the tab clicks a run (default 10).
set -euo pipefail

readonly REPO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ -z "${DISPLAY:-}" ]; then
    exec "$REPO_ROOT/tests/fixtures/with_xvfb.sh" "$0" "$@"
fi
readonly RUNS="${1:-3}"
readonly BIN="$(cd "${BUILD:-$REPO_ROOT/build}/bin" && pwd)"
readonly PICTURES="${PICTURES:-$REPO_ROOT/build/screenshots/fast_run}"
read -r PROGRAM_CORE RUNNER_CORE <<<"${CORES:-2 3}"
readonly CLICKS="${CLICKS:-10}"
readonly MEASURED_MINUTES=240
# The window's own points of the View and Options tabs, and of the tab strip they redraw.
readonly VIEW_TAB=(77 165) OPTIONS_TAB=(128 165) TAB_STRIP=(5 157 205 175)

WORK="$(mktemp -d)"
readonly WORK
program_pid=""
keep_pictures() {
    local picture
    mkdir -p "$PICTURES"
    for picture in "$WORK"/*/*.png; do
        [ -e "$picture" ] && cp "$picture" "$PICTURES/run$(basename "$(dirname "$picture")")_$(basename "$picture")"
    done
}
cleanup() {
    if [ -n "$program_pid" ]; then
        kill "$program_pid" 2>/dev/null || true
        cat "$WORK"/*/errors.txt >&2
    fi
    keep_pictures
    rm -rf "$WORK"
}
trap cleanup EXIT

# F12 on the map opens the developer menu at the pointer; its first item opens the dialog.
open_run_until() {
    printf '%s\n' idle "move 600 300" idle "key VK_F12" idle "wait 300" idle "click 660 312"
}

# The dialog's time field, its whole text selected and replaced.
type_time() {
    printf '%s\n' idle "click 464 354" idle "key VK_HOME" "hold VK_SHIFT" "key VK_END" "release VK_SHIFT" idle \
        "text $1" idle
}

# The sample from the start window (the intro ended by a click, "new", the sample, OK, "Begin
# Game"), then Run Fast Until (F12 on the map, the developer menu's first item) to 09:00, then on to
# Day 4, 04:00. The end of a run is seen in the dialog opened again at once: its time field follows
# the clock, and the dialog is a window of its own, as the side bar's clock is not.
write_input_script() {
    {
        cat <<'SCRIPT'
idle
wait 12000
idle
click 512 384
idle
wait 1500
idle
shot start_window.png
click 301 377
window Select Scenario
idle
wait 300
idle
click 287 317
idle
wait 300
idle
click 628 476
window New Game Options
idle
wait 300
idle
click 598 554
idle
wait 3000
idle
shot game_opened.png
click 700 650
idle
SCRIPT
    open_run_until
    echo "window Run Until..."
    type_time "15 May 1951 09:00"
    echo "shot first_run_begins.png"
    echo "click 512 453"
    open_run_until
    echo "window 15 May 1951 09:00"
    echo "shot first_run_ends.png"
    type_time "18 May 1951 04:00"
    echo "click 512 453"
    echo "shot second_run_begins.png"
    open_run_until
    echo "window 18 May 1951 04:00"
    echo "shot second_run_ends.png"
    } >"$1"
}

# A picture's file is made when its writing begins and last changed when it ends: the run begins
# after the first picture was written, when its click follows, and ends when the last is begun.
written() {
    stat -c %.Y "$1"
}
begun() {
    stat -c %.W "$1"
}

wait_for_file() {
    local file=$1 limit=$2 started=$SECONDS
    while [ ! -s "$file" ]; do
        if [ $((SECONDS - started)) -gt "$limit" ] || ! kill -0 "$program_pid" 2>/dev/null; then
            echo "fast_run_figures: no $(basename "$file")" >&2
            return 1
        fi
        sleep 0.05
    done
}

# run_scenario on the sample for the measured minutes; prints its game minutes a second, timed from
# its first minute's end to its last, so that loading the battle is left out.
runner_rate() {
    local first="" last="" count=0 line
    while read -r line; do
        [[ $line == checksum* ]] || continue
        last=$EPOCHREALTIME
        [ -n "$first" ] || first=$last
        count=$((count + 1))
    done < <(taskset -c "$RUNNER_CORE" "$BIN/run_scenario" "$BIN/Scenarios/Sample.crs" --map "$BIN/Maps/Sample.crm" \
        --estab "$BIN/Estabs/Sample.cre" --minutes "$MEASURED_MINUTES" --checksum)
    echo "$first $last $count" | awk '{ printf "%.1f", ($3 - 1) / ($2 - $1) }'
}

window_origin() {
    xwininfo -root -tree | awk '/ 1024x768\+/ { split($NF, at, "+"); print at[2], at[3]; exit }'
}

summary=()
for run in $(seq 1 "$RUNS"); do
    folder="$WORK/$run"
    settings="$folder/config/Quillon Works"
    mkdir -p "$settings"
    printf '[Feedback]\nSent=1\n' >"$settings/Corvane Ridge.ini"
    write_input_script "$folder/fast_run.input"
    env -u CORVANE_BACKEND XDG_CONFIG_HOME="$folder/config" CORVANE_INPUT_SCRIPT="$folder/fast_run.input" \
        taskset -c "$PROGRAM_CORE" "$BIN/corvane" /resolution debug 2>"$folder/errors.txt" &
    program_pid=$!

    wait_for_file "$folder/first_run_begins.png" 120
    runner=$(runner_rate)
    wait_for_file "$folder/first_run_ends.png" 300
    program=$(awk -v from="$(written "$folder/first_run_begins.png")" \
        -v to="$(begun "$folder/first_run_ends.png")" -v minutes="$MEASURED_MINUTES" \
        'BEGIN { printf "%.1f", minutes / (to - from) }')

    wait_for_file "$folder/second_run_begins.png" 60
    sleep 1
    read -r left top <<<"$(window_origin)"
    points=()
    for click in $(seq 1 "$CLICKS"); do
        if [ $((click % 2)) -eq 1 ]; then
            points+=("$((left + VIEW_TAB[0])),$((top + VIEW_TAB[1]))")
        else
            points+=("$((left + OPTIONS_TAB[0])),$((top + OPTIONS_TAB[1]))")
        fi
    done
    clicks=$(python3 "$REPO_ROOT/tests/interface/click_to_drawing.py" "$((left + TAB_STRIP[0]))" \
        "$((top + TAB_STRIP[1]))" "$((left + TAB_STRIP[2]))" "$((top + TAB_STRIP[3]))" "${points[@]}" || true)
    still_running=no
    [ -s "$folder/second_run_ends.png" ] || still_running=yes
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
    program_pid=""

    echo "run $run: Run Fast Until $program game minutes/s, run_scenario $runner game minutes/s"
    echo "$clicks" | sed 's/^/  /'
    echo "  the fast run still going after the clicks: $still_running"
    summary+=("run $run: program $program, run_scenario $runner minutes/s; $(echo "$clicks" | tail -1)")
done
printf '%s\n' "${summary[@]}"
