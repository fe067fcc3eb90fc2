#!/usr/bin/env bash
# Starts the game program as a person would (run it under with_xvfb.sh) and joins a game at
# 127.0.0.1, where nobody listens on the game's port: the reason must come in a message box, which
# Enter closes, and not on a terminal the player never sees; the start window then quits as usual.
#
#   corvane_join_refused_smoke.sh <corvane> <picture folder>
set -euo pipefail

source "$(dirname "$0")/corvane_smoke_setup.sh" "$@"
# A game hosted on this machine would take the join: nothing to show then.
if (exec 3<>/dev/tcp/127.0.0.1/1944) 2>/dev/null; then
    echo "corvane_join_refused_smoke: port 1944 is in use here; skipped" >&2
    exit 77
fi
cat >"$work/script.txt" <<'SCRIPT'
# The intro ended with Escape, then "join" on the start window.
idle
key VK_ESCAPE
idle
wait 1000
idle
click 260 440
idle
wait 500
idle
# The host address, then OK.
click 435 303
text 127.0.0.1
idle
click 420 337
idle
wait 1000
idle
shot refused.png
key VK_RETURN
idle
wait 500
idle
shot back.png
click 690 450
SCRIPT

play_script "$work/script.txt" 800x600 60
if grep -q 'Connection failed' "$work/errors.txt"; then
    echo "corvane_join_refused_smoke: the reason went to the terminal, not to a message box" >&2
    exit 1
fi
keep_pictures join_refused_ refused back
