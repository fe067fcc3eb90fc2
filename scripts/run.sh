#!/usr/bin/env bash
# Builds everything and runs the system's main job on its built-in sample data: the sample battle
# played to its end on the game clock, the staff AI commanding both sides.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_packages
build_tree build
echo "The sample battle on the Lanne, three days from 15 May 1951, the staff commanding both sides."
echo "Each game hour: the clock, then for each side its units in contact, routed and destroyed, then the events run."
exec "$REPO_ROOT/build/bin/run_scenario" "$@"
