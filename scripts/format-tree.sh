#!/usr/bin/env bash
# Formats every C and C++ file git tracks with the root's .clang-format, in place.
set -eu
cd "$(dirname "$0")/.."
git ls-files -- '*.h' '*.c' '*.cpp' | xargs -P 8 -n 40 clang-format -i --style=file
