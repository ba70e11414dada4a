#!/usr/bin/env bash
# Checks the folder order of the includes and the formatting of every C++ file, then builds the
# normal and the sanitizer (address + undefined) configuration and runs every test of both, then
# the multi-threaded tests under the thread sanitizer.
# Exits non-zero on the first failure.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/tools/packages.sh"

ensure_packages "${PACKAGES_BUILD[@]}" "${PACKAGES_TEST[@]}"
ensure_test_locale

echo "=== include order and formatting"
"$root/scripts/check_layers.sh"
"$root/scripts/check_format.sh"

jobs=$(nproc)

# run_configuration <name> "<ctest arguments>" <cmake arguments>...
run_configuration() {
    local name=$1 selection=$2; shift 2
    local dir="$root/build/$name"
    echo "=== $name: configure and build"
    cmake -S "$root" -B "$dir" -G Ninja -DPLUGINS_WERROR=ON "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
    echo "=== $name: tests"
    # Editor tests open windows: give them a private X server that goes away with the run.
    # shellcheck disable=SC2086
    (cd "$dir" && xvfb-run -a -s "-screen 0 1280x1024x24" \
        ctest --output-on-failure -j "$jobs" --timeout 900 $selection)
}

run_configuration release "--no-tests=error" -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_configuration asan "--no-tests=error" -DCMAKE_BUILD_TYPE=Debug -DPLUGINS_SANITIZE=address
# The thread sanitizer runs the tests that drive the plug-ins from several threads at once.
run_configuration tsan "-L threads --no-tests=error" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLUGINS_SANITIZE=thread
echo "All tests passed in every configuration."
