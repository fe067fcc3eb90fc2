#!/usr/bin/env bash
# Plays tests/scripts/whole_game.input, or the script of tests/scripts named third, on the game
# program as a person would (run it under with_xvfb.sh): the script is copied into a throw-away
# folder, where its pictures land, so the source tree is never written. The program must end by the
# script's own "quit" with code 0, having taken a picture of every screen; the pictures are kept in
# the picture folder.
#
#   corvane_whole_game.sh <corvane> <picture folder> [script name]
set -euo pipefail

source "$(dirname "$0")/corvane_smoke_setup.sh" "$1" "$2"
name=${3:-whole_game.input}
script="$(dirname "$0")/../scripts/$name"
cp "$script" "$work/$name"

play_script "$work/$name" debug 240
rm -f "$pictures"/*.png
# shellcheck disable=SC2046 # one picture name a word
keep_pictures "" $(sed -n 's/^shot \(.*\)\.png$/\1/p' "$script")
grep -q '^Sent=1$' "$settings/Corvane Ridge.ini" || { echo "corvane_whole_game: Sent was changed" >&2; exit 1; }
