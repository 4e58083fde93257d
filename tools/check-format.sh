#!/bin/sh
# Fails, naming the lines, when a C++ file is not in the style of .clang-format.
# With --fix it rewrites the files instead.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
files=$(find src server tests bench tools fuzz -name '*.cpp' -o -name '*.h' | sort)
if [ "${1:-}" = "--fix" ]; then
    echo "$files" | xargs clang-format -i
else
    echo "$files" | xargs clang-format --dry-run --Werror
fi
