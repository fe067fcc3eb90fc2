#!/usr/bin/env bash
# Builds everything and runs the system's main job on its built-in sample data.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_packages
build_tree build
echo "No game program yet: a sample database round trip, then its contents."
"$REPO_ROOT/build/bin/kepsample" "$REPO_ROOT/build/sample.kep"
"$REPO_ROOT/build/bin/kepdump" "$REPO_ROOT/build/sample.kep"
