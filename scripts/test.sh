#!/usr/bin/env bash
# Builds the normal and the sanitizer (address + undefined) configuration and runs every
# test of both. Exits non-zero on the first failure.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/tools/packages.sh"

ensure_packages "${PACKAGES_BUILD[@]}" "${PACKAGES_TEST[@]}"
ensure_test_locale

jobs=$(nproc)

run_configuration() {
    local name=$1; shift
    local dir="$root/build/$name"
    echo "=== $name: configure and build"
    cmake -S "$root" -B "$dir" -G Ninja -DPLUGINS_WERROR=ON "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
    echo "=== $name: tests"
    # Editor tests open windows: give them a private X server that goes away with the run.
    (cd "$dir" && xvfb-run -a -s "-screen 0 1280x1024x24" \
        ctest --output-on-failure --no-tests=error -j "$jobs" --timeout 900)
}

run_configuration release -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_configuration asan -DCMAKE_BUILD_TYPE=Debug -DPLUGINS_SANITIZE=address
echo "All tests passed in both configurations."
