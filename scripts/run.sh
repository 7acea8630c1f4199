#!/usr/bin/env bash
# Builds the program and the modules it loads (not the test programs) and
# starts it on the user's display; QV_TARGETS builds other targets instead.
set -eu
QV_ROOT="$(cd "$(dirname "$0")/.." && pwd)"
QV_BUILD="${QV_BUILD:-$QV_ROOT/build}"
. "$QV_ROOT/scripts/packages.sh"

# The program is a window: without an X server to show it on there is nothing to start.
if [ -z "${DISPLAY:-}" ]; then
    echo "quillovideo needs a display: DISPLAY is not set. Run this from a desktop session (or set DISPLAY)." >&2
    exit 2
fi

qv_install_packages
# A local display has its socket; a display elsewhere is asked when the tool to ask is there.
display_usable() {
    if command -v xdpyinfo >/dev/null 2>&1; then
        xdpyinfo >/dev/null 2>&1
        return
    fi
    case "$DISPLAY" in
    :*) local n="${DISPLAY#:}"; [ -S "/tmp/.X11-unix/X${n%%.*}" ] ;;
    *) return 0 ;;
    esac
}
if ! display_usable; then
    echo "quillovideo needs a display: no X server answers on DISPLAY=$DISPLAY." >&2
    exit 2
fi
export QV_TARGETS="${QV_TARGETS:-quillovideo commonfilters devicefilters ffmpegbridge lame_enc}"
qv_build
qv_wine_env
if [ ! -f "$QV_BUILD/bin/quillovideo.exe.so" ]; then
    echo "The program quillovideo.exe was not built; see the build output above." >&2
    exit 1
fi
# The conversion graphs create the system's own filters through COM, and the
# export filter finds the FFmpeg bridge through the registry.
bin_folder="Z:$(cd "$QV_BUILD/bin" && pwd | tr / '\\')"
for module in commonfilters devicefilters; do
    qv_wine regsvr32 /s "$bin_folder\\$module.dll" >/dev/null 2>&1 </dev/null ||
        echo "Could not register $module.dll: conversions will fail." >&2
done
qv_wine reg add 'HKLM\Software\Selvane\ffMpeg\SDK' /v Location /t REG_SZ \
    /d "$bin_folder" /f >/dev/null 2>&1 </dev/null || true
qv_wine "$QV_BUILD/bin/quillovideo.exe.so" "$@"
