#!/usr/bin/env bash
# Builds everything and runs the system's main job on its built-in sample data.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_packages
build_tree build
BIN="$REPO_ROOT/build/bin"
echo "No game program yet: the build wrote the sample establishment, map and terrain picture; here they are checked."
for database in "$BIN/Estabs/Sample.cre" "$BIN/Maps/Sample.crm"; do
    "$BIN/kepdump" "$database" | grep -E '^(File|Data version|Node count|Objects|Integrity check):'
done
echo "Terrain picture: $BIN/Maps/Sample-terrain.png"
echo "The sample battle played headless, hour by hour:"
"$BIN/run_scenario"
