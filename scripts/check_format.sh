#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what the root .clang-format makes of it, and names
# the places. Fix with: clang-format -i <file>...
#
# Usage: scripts/check_format.sh [file...]   (paths from the root; default: every C++ file of the project)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

mapfile -t files < <("$root/scripts/cpp_files.sh" "$@")
[ ${#files[@]} -eq 0 ] && exit 0
if ! printf '%s\0' "${files[@]}" | xargs -0 clang-format --style=file --dry-run --Werror; then
    echo "Formatting differs from .clang-format (clang-format -i the files above)" >&2
    exit 1
fi
