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

status=0
env -u CORVANE_BACKEND XDG_CONFIG_HOME="$work/config" CORVANE_INPUT_SCRIPT="$work/script.txt" \
    timeout -s KILL 60 "$program" /resolution 800x600 2>"$work/errors.txt" || status=$?
cat "$work/errors.txt" >&2
if [ "$status" -ne 0 ]; then
    echo "corvane_damaged_save_smoke: the program ended with $status" >&2
    exit 1
fi
for picture in box start; do
    if [ ! -s "$work/$picture.png" ]; then
        echo "corvane_damaged_save_smoke: no $picture.png" >&2
        exit 1
    fi
    cp "$work/$picture.png" "$pictures/damaged_save_$picture.png"
done
if grep -q "Damaged.crg\|database\|damaged" "$work/errors.txt"; then
    echo "corvane_damaged_save_smoke: the reason went to the standard error, not into a box" >&2
    exit 1
fi
cmp -s "$work/Damaged.crg" "$work/Damaged.copy" || { echo "corvane_damaged_save_smoke: the file was changed" >&2; exit 1; }
