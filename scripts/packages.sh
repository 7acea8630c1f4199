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

# Runs a Wine program without address randomisation where the system allows
# it: the loader's heap would now and then cover a page Wine maps at a fixed
# address, and Wine would end the program at its start (see scripts/run-test.sh).
qv_wine() {
    if setarch -R true 2>/dev/null; then
        setarch -R "$WINELOADER" "$@"
    else
        "$WINELOADER" "$@"
    fi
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
        qv_wine wineboot -i >"$QV_BUILD/wineboot.log" 2>&1
        # Xvfb runs no window manager: without this Wine waits two seconds for one
        # each time a visible top-level window is hidden or destroyed.
        qv_wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >>"$QV_BUILD/wineboot.log" 2>&1
        wineserver -w
    fi
    # Wine's own fonts (fonts-wine: the caption buttons' symbols, Tahoma): this
    # Wine looks for them under its data folder by a path it cannot resolve,
    # so the prefix's Fonts folder, which it does read, gets them.
    if [ -d /usr/share/wine/fonts ] && [ -d "$WINEPREFIX/drive_c/windows/Fonts" ]; then
        cp -u /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
    fi
}

# What the test programs run in, for as long as a test run lasts: the prefix
# (qv_wine_env), one persistent wineserver, a display of their own (DISPLAY)
# and Wine's background services. qv_test_env_stop ends them.
qv_test_env_start() {
    # Whether the caller chose Wine's debug output (qv_wine_env sets its default).
    local caller_debug="${WINEDEBUG+set}"
    qv_wine_env

    # One wineserver for the whole run: each test program then starts in a fraction
    # of a second. It is up when the command returns; started in the background, it
    # could lose the race to the first program below, which would then start a
    # server of its own that ends with the last program.
    wineserver -p >"$QV_BUILD/wineserver.log" 2>&1 || true

    # Windows need a display; a free one is picked by Xvfb itself.
    exec 3>"$QV_BUILD/xvfb.display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$QV_BUILD/xvfb.log" 2>&1 &
    QV_XVFB_PID=$!
    exec 3>&-
    for _ in $(seq 50); do
        [ -s "$QV_BUILD/xvfb.display" ] && break
        sleep 0.1
    done
    export DISPLAY=":$(head -n1 "$QV_BUILD/xvfb.display")"

    # Wine's background services start with the first program and live as long
    # as the wineserver: start them here, away from ctest's output pipes. That
    # first program records where the build's FFmpeg bridge lies.
    qv_wine reg add 'HKLM\Software\Selvane\ffMpeg\SDK' /v Location /t REG_SZ \
        /d "Z:$(cd "$QV_BUILD/bin" && pwd | tr / '\\')" /f >"$QV_BUILD/wineservices.log" 2>&1 </dev/null || true

    # Wine has start-up failures it reports only on its error channel, ending the
    # program with status 1 before it has printed anything: the test programs run
    # with that channel on, so such a death shows why. COM's errors stay off: the
    # tests look up unregistered classes by the hundred.
    if [ -z "$caller_debug" ]; then
        export WINEDEBUG="-all,err+all,err-ole"
    fi
}

qv_test_env_stop() {
    wineserver -k >/dev/null 2>&1 || true
    [ -n "${QV_XVFB_PID:-}" ] && kill "$QV_XVFB_PID" >/dev/null 2>&1 || true
    QV_XVFB_PID=""
    rm -f "$QV_BUILD/xvfb.display"
}
