#!/usr/bin/env bash
# Builds everything and runs every test under Wine; extra arguments go to ctest
# (for example -R framework). QV_BUILD picks another build folder.
set -eu
QV_ROOT="$(cd "$(dirname "$0")/.." && pwd)"
QV_BUILD="${QV_BUILD:-$QV_ROOT/build}"
. "$QV_ROOT/scripts/packages.sh"

qv_install_packages
# The build files must say what each library uses, and every file must be as
# .clang-format has it: a few seconds, before the build. Warnings fail the build.
python3 "$QV_ROOT/scripts/check-layers.py" "$QV_ROOT"
if [ "${QV_CHECK_FORMAT:-1}" = 1 ]; then
    bash "$QV_ROOT/scripts/check-format.sh" "$QV_ROOT"
fi
qv_build
trap qv_test_env_stop EXIT
qv_test_env_start

cd "$QV_BUILD"
ctest --output-on-failure -j "$(nproc)" "$@"
