#!/usr/bin/env bash
# Starts the game program as a person would (run it under with_xvfb.sh) and plays "load" with a
# damaged saved game: the file dialog, the box that tells why, then the start window again and
# "quit". The box is the program's own: its text must not fall through to the standard error. The
# damaged file is left as it was, and the program ends with 0.
#
#   corvane_damaged_save_smoke.sh <corvane> <picture folder>
set -euo pipefail

source "$(dirname "$0")/corvane_smoke_setup.sh" "$@"
head -c 4096 /dev/urandom >"$work/Damaged.crg"
cp "$work/Damaged.crg" "$work/Damaged.copy"
cat >"$work/script.txt" <<SCRIPT
# The intro ends with a key; then "load", the damaged file's path typed and Enter.
idle
key VK_ESCAPE
idle
wait 500
idle
click 265 312
idle
wait 500
idle
text $work/Damaged.crg
key VK_RETURN
idle
wait 500
idle
shot box.png
key VK_RETURN
idle
wait 500
idle
shot start.png
click 690 450
SCRIPT

play_script "$work/script.txt" 800x600 60
keep_pictures damaged_save_ box start
if grep -q "Damaged.crg\|database\|damaged" "$work/errors.txt"; then
    echo "corvane_damaged_save_smoke: the reason went to the standard error, not into a box" >&2
    exit 1
fi
cmp -s "$work/Damaged.crg" "$work/Damaged.copy" || { echo "corvane_damaged_save_smoke: the file was changed" >&2; exit 1; }
