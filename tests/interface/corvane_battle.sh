#!/usr/bin/env bash
# Plays tests/scripts/battle.input on the game program as a person would (run it under with_xvfb.sh):
# the sample battle's opening view, a brigade's attack order, an airstrike and the fire of the fight.
# The script is copied into a throw-away folder, where its pictures land; the program must end by the
# script's own "quit" with code 0, having taken every picture, which are kept in the picture folder.
#
#   corvane_battle.sh <corvane> <picture folder>
set -euo pipefail

source "$(dirname "$0")/corvane_smoke_setup.sh" "$@"
script="$(dirname "$0")/../scripts/battle.input"
cp "$script" "$work/battle.input"

play_script "$work/battle.input" debug 240
rm -f "$pictures"/*.png
# shellcheck disable=SC2046 # one picture name a word
keep_pictures "" $(sed -n 's/^shot \(.*\)\.png$/\1/p' "$script")
