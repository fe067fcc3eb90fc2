#!/usr/bin/env bash
# Builds everything and runs every test.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_packages
build_tree build
timed "tests build" ctest --test-dir "$REPO_ROOT/build" --output-on-failure --parallel "$(nproc)" --timeout 300
