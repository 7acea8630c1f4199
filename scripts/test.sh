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
# Whether the caller chose Wine's debug output (qv_wine_env sets its default).
caller_debug="${WINEDEBUG+set}"
qv_wine_env

xvfb_pid=""
cleanup() {
    wineserver -k >/dev/null 2>&1 || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" >/dev/null 2>&1 || true
    rm -f "$QV_BUILD/xvfb.display"
}
trap cleanup EXIT

# One wineserver for the whole run: each test program then starts in a fraction
# of a second. It is up when the command returns; started in the background, it
# could lose the race to the first program below, which would then start a
# server of its own that ends with the last program.
wineserver -p >"$QV_BUILD/wineserver.log" 2>&1 || true

# Windows need a display; a free one is picked by Xvfb itself.
exec 3>"$QV_BUILD/xvfb.display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$QV_BUILD/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 50); do
    [ -s "$QV_BUILD/xvfb.display" ] && break
    sleep 0.1
done
export DISPLAY=":$(head -n1 "$QV_BUILD/xvfb.display")"

# Wine's background services start with the first program and live as long
# as the wineserver: start them here, away from ctest's output pipes. That
# first program records where the build's FFmpeg bridge lies.
"$WINELOADER" reg add 'HKLM\Software\Selvane\ffMpeg\SDK' /v Location /t REG_SZ \
    /d "Z:$(cd "$QV_BUILD/bin" && pwd | tr / '\\')" /f >"$QV_BUILD/wineservices.log" 2>&1 </dev/null || true

# Wine has start-up failures it reports only on its error channel, ending the
# program with status 1 before it has printed anything: the test programs run
# with that channel on, so such a death shows why. COM's errors stay off: the
# tests look up unregistered classes by the hundred.
if [ -z "$caller_debug" ]; then
    export WINEDEBUG="-all,err+all,err-ole"
fi

cd "$QV_BUILD"
ctest --output-on-failure -j "$(nproc)" "$@"
