# Shared by the README commands: install what is missing, then configure and build incrementally.
# Usage (sourced): install_packages; build_tree <build folder> [extra cmake arguments...]
set -euo pipefail

REPO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

REQUIRED_PACKAGES=(g++ cmake ninja-build ccache mold googletest libgtest-dev libgmock-dev libbenchmark-dev
    pkg-config libfreetype-dev libfontconfig1-dev libpng-dev fonts-liberation fonts-dejavu-core fonts-dejavu-extra libsdl2-dev
    xvfb xauth x11-utils)

install_packages() {
    local missing=()
    for package in "${REQUIRED_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    if ((${#missing[@]})); then
        echo "Installing: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

# Runs a command; where STAGE_TIMES names a file, adds a line to it with the command's label and time.
timed() {
    local label=$1 start=$SECONDS
    shift
    "$@"
    [[ -z "${STAGE_TIMES:-}" ]] || printf '%-32s %5d s\n' "$label" $((SECONDS - start)) >>"$STAGE_TIMES"
}

# How many tests the XML reports that the suites wrote into a folder name as run.
tests_run() {
    cat "$1"/*.xml | grep -c '<testcase .* status="run"'
}

build_tree() {
    local build_dir="$REPO_ROOT/$1"
    shift
    timed "configure $(basename "$build_dir")" cmake -S "$REPO_ROOT" -B "$build_dir" -G Ninja "$@" >/dev/null
    timed "build $(basename "$build_dir")" cmake --build "$build_dir" --parallel "$(nproc)"
}
