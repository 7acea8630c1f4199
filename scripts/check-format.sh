#!/usr/bin/env bash
# Fails when a C or C++ file of the project differs from what the root's
# .clang-format makes of it; names each such file. Usage: check-format.sh [ROOT]
# (the files git tracks under ROOT, or every file when ROOT is no repository).
set -eu
root="$(cd "${1:-$(dirname "$0")/..}" && pwd)"
cd "$root"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    files=$(git ls-files -- '*.h' '*.c' '*.cpp')
else
    files=$(find . -name build -prune -o \( -name '*.h' -o -name '*.c' -o -name '*.cpp' \) -print | sed 's|^\./||')
fi
[ -z "$files" ] && exit 0
# clang-format names each file that differs in its diagnostics ("FILE:LINE:COL: error: ...");
# each batch filters its own, so the parallel batches' lines never mix.
bad=$(printf '%s\n' $files | xargs -P 8 -n 40 sh -c 'clang-format --dry-run -Werror --style=file "$@" 2>&1 |
    sed -n "s/^\([^:]*\):[0-9]*:[0-9]*: error: .*/\1/p" | sort -u' sh | sort -u)
if [ -n "$bad" ]; then
    printf 'check-format: %s differs from .clang-format\n' $bad
    echo "check-format: $(printf '%s\n' $bad | wc -l) files; scripts/format-tree.sh formats them"
    exit 1
fi
