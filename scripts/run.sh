#!/usr/bin/env bash
# Builds everything and runs the system's main job on its built-in sample data.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_packages
build_tree build
echo "No game program yet: writing the sample database and inspecting it with kepdump."
"$REPO_ROOT/build/tools/makesampledb" "$REPO_ROOT/build/sample.kep"
"$REPO_ROOT/build/tools/kepdump" "$REPO_ROOT/build/sample.kep"
