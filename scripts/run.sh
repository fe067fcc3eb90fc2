#!/usr/bin/env bash
# Builds everything and starts the game: in its window where a display is there, else the system's
# main job on its built-in sample data, the sample battle played to its end on the game clock with
# the staff AI commanding both sides. Arguments go to the program started.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_packages
build_tree build
# display_probe starts SDL's video the way the game does and tells whether it reached a display.
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]] && "$REPO_ROOT/build/bin/display_probe" 2>/dev/null; then
    exec "$REPO_ROOT/build/bin/corvane" "$@"
fi
echo "No display found: playing the sample battle headless."
exec "$REPO_ROOT/build/bin/run_scenario" "$@"
