# Debian packages the build and the tests need; sourced by the other scripts.
# fonts-wine: Wine's own fonts, without which windows draw their caption
# buttons as letters (Wine recommends it; a recommends-less install leaves it out).
QV_PACKAGES="wine64 wine64-tools libwine-dev fonts-wine cmake g++ make libgtest-dev xvfb xauth \
gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad \
gstreamer1.0-plugins-ugly gstreamer1.0-libav ffmpeg x11-apps imagemagick python3-pyftpdlib \
libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev \
libjpeg62-turbo-dev libgif-dev libmp3lame-dev"

qv_install_packages() {
    local missing=""
    for p in $QV_PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
    done
    [ -z "$missing" ] && return 0
    echo "Installing:$missing"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q >/dev/null
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing >/dev/null
}

# Configures and builds the tree into $QV_BUILD (default build/); QV_TARGETS
# limits the build to some targets, QV_JOBS the number of parallel jobs.
qv_build() {
    export PATH="/usr/lib/wine:$PATH"
    cmake -S "$QV_ROOT" -B "$QV_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    local targets=""
    [ -n "${QV_TARGETS:-}" ] && targets="--target $QV_TARGETS"
    cmake --build "$QV_BUILD" -j "${QV_JOBS:-$(nproc)}" $targets
}

# A Wine prefix of the build tree's own, with no Mono or Gecko installers.
qv_wine_env() {
    export PATH="/usr/lib/wine:$PATH"
    export WINEPREFIX="$QV_BUILD/wineprefix"
    export WINEDEBUG="${WINEDEBUG:--all}"
    export WINEDLLOVERRIDES="mscoree,mshtml="
    export WINEDLLPATH="$QV_BUILD/bin"
    export WINELOADER="$(command -v wine64 || command -v wine)"
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        "$WINELOADER" wineboot -i >"$QV_BUILD/wineboot.log" 2>&1
        # Xvfb runs no window manager: without this Wine waits two seconds for one
        # each time a visible top-level window is hidden or destroyed.
        "$WINELOADER" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >>"$QV_BUILD/wineboot.log" 2>&1
        wineserver -w
    fi
    # Wine's own fonts (fonts-wine: the caption buttons' symbols, Tahoma): this
    # Wine looks for them under its data folder by a path it cannot resolve,
    # so the prefix's Fonts folder, which it does read, gets them.
    if [ -d /usr/share/wine/fonts ] && [ -d "$WINEPREFIX/drive_c/windows/Fonts" ]; then
        cp -u /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
    fi
}
