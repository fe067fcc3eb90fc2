#!/usr/bin/env bash
# Builds everything and runs every test.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_packages
# With CI=true, which .ci/run sets, each suite runs whole, in one process, as in the sanitizer pass:
# starting each of some three thousand test processes costs more than the tests. A developer's build
# keeps one test a process, so that `ctest -R` reruns a single test.
whole_suites=OFF
if [[ "${CI:-}" == true ]]; then
    whole_suites=ON
    export GTEST_OUTPUT="xml:$REPO_ROOT/build/test-reports/"
    rm -rf "$REPO_ROOT/build/test-reports"
fi
build_tree build -DCORVANE_WHOLE_SUITES=$whole_suites
timed "tests build" ctest --test-dir "$REPO_ROOT/build" --output-on-failure --parallel "$(nproc)" --timeout 300
if [[ "${CI:-}" == true ]]; then
    echo "The optimised build ran $(tests_run "$REPO_ROOT/build/test-reports") tests of the suites"
fi
