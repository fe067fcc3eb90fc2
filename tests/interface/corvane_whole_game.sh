#!/usr/bin/env bash
# Plays tests/scripts/whole_game.input on the game program as a person would (run it under
# with_xvfb.sh): the script is copied into a throw-away folder, where its pictures land, so the source
# tree is never written. The program must end by the script's own "quit" with code 0, having taken a
# picture of every screen; the pictures are kept in the picture folder.
#
#   corvane_whole_game.sh <corvane> <picture folder>
set -euo pipefail

source "$(dirname "$0")/corvane_smoke_setup.sh" "$@"
script="$(dirname "$0")/../scripts/whole_game.input"
cp "$script" "$work/whole_game.input"

start=$SECONDS
status=0
env -u CORVANE_BACKEND XDG_CONFIG_HOME="$work/config" CORVANE_INPUT_SCRIPT="$work/whole_game.input" \
    timeout -s KILL 240 "$program" /resolution debug || status=$?
echo "corvane_whole_game: the program ran $((SECONDS - start)) s and ended with $status"
[ "$status" -eq 0 ] || exit 1

rm -f "$pictures"/*.png
for picture in $(sed -n 's/^shot //p' "$script"); do
    if [ ! -s "$work/$picture" ]; then
        echo "corvane_whole_game: no $picture" >&2
        exit 1
    fi
    cp "$work/$picture" "$pictures/"
done
grep -q '^Sent=1$' "$settings/Corvane Ridge.ini" || { echo "corvane_whole_game: Sent was changed" >&2; exit 1; }
