#!/usr/bin/env bash
# Builds everything and starts the program.
set -eu
QV_ROOT="$(cd "$(dirname "$0")/.." && pwd)"
QV_BUILD="${QV_BUILD:-$QV_ROOT/build}"
. "$QV_ROOT/scripts/packages.sh"

qv_install_packages
qv_build
qv_wine_env
if [ ! -f "$QV_BUILD/bin/quillovideo.exe.so" ]; then
    echo "The libraries are built; the program itself (quillovideo.exe) is not built yet."
    exit 0
fi
exec "$WINELOADER" "$QV_BUILD/bin/quillovideo.exe.so" "$@"
