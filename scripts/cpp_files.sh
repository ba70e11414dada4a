#!/usr/bin/env bash
# Prints the project's C++ files, one per line, relative to the root: in a git checkout the
# tracked ones and the new ones not ignored, else every one below the source, test, benchmark
# and tool folders. Given files (a check run on some files only), it prints those.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
if [ $# -gt 0 ]; then
    printf '%s\n' "$@"
elif git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files --cached --others --exclude-standard -- '*.h' '*.hpp' '*.cpp' '*.cc' '*.c'
else
    # Folders that do not exist yet are passed over.
    { find cmake os sdk effect synth tests benchmarks tools -type f \
        \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.c' \) 2>/dev/null || true; } | sort
fi
