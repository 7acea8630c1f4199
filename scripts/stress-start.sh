#!/usr/bin/env bash
# Starts test programs in bursts, the way ctest starts the first programs of
# the suite (through scripts/run-test.sh, in test.sh's environment), to catch
# the rare program that dies as it starts.
#
#   stress-start.sh [--fresh | --new-server] ROUNDS PROGRAMS BUSY [PROGRAM...]
#
# Each round starts PROGRAMS programs at once and waits for them all, beside
# BUSY busy loops at the lowest priority. The programs are the named test
# programs of the build run whole, in turn (the suite never runs two copies of
# one program at once: some tests of a program collide with their own copy);
# without names, every test program of the build only lists its tests. --fresh
# gives each round a new Wine prefix (and so a new wineserver and services),
# --new-server a new wineserver and services on the same prefix; without
# either all rounds share one. While the file QV_PAUSE_FILE names exists, the
# rounds and the busy loops wait.
#
# $QV_BUILD/stress-start/starts.txt gets a line per start (round, program,
# status, milliseconds, load); the output of every start that failed is kept
# in $QV_BUILD/stress-start/failed/. The end prints the counts.
set -u
mode=keep
case "${1:-}" in
--fresh) mode=fresh && shift ;;
--new-server) mode=server && shift ;;
esac
if [ $# -lt 3 ] || ! [ "$1" -ge 1 ] 2>/dev/null || ! [ "$2" -ge 1 ] 2>/dev/null || ! [ "$3" -ge 0 ] 2>/dev/null; then
    echo "usage: stress-start.sh [--fresh | --new-server] ROUNDS PROGRAMS BUSY [PROGRAM...]" >&2
    exit 2
fi
rounds=$1
burst=$2
busy=$3
shift 3
QV_ROOT="$(cd "$(dirname "$0")/.." && pwd)"
QV_BUILD="${QV_BUILD:-$QV_ROOT/build}"
. "$QV_ROOT/scripts/packages.sh"
pause="${QV_PAUSE_FILE:-}"
out="$QV_BUILD/stress-start"
rm -rf "$out"
mkdir -p "$out/failed" "$out/round"

programs=()
if [ $# -eq 0 ]; then
    for program in "$QV_BUILD"/bin/*_tests.exe.so; do
        programs+=("$program --gtest_list_tests")
    done
else
    for name in "$@"; do
        programs+=("$QV_BUILD/bin/$name.exe.so")
    done
fi
if [ ! -f "${programs[0]%% *}" ]; then
    echo "No test program ${programs[0]%% *}: build first (scripts/test.sh)." >&2
    exit 2
fi

loops=()
finish() {
    [ ${#loops[@]} -gt 0 ] && kill "${loops[@]}" 2>/dev/null
    loops=()
    qv_test_env_stop
}
trap 'finish; exit 130' INT TERM
trap finish EXIT

paused() { [ -n "$pause" ] && [ -e "$pause" ]; }

# The environment anew, as test.sh makes it; the caller's WINEDEBUG, if any, stays.
caller_debug="${WINEDEBUG-}"
caller_debug_set="${WINEDEBUG+set}"
environment() {
    if [ "$caller_debug_set" = set ]; then
        export WINEDEBUG="$caller_debug"
    else
        unset WINEDEBUG
    fi
    qv_test_env_stop
    wineserver -w 2>/dev/null
    [ "$1" = fresh ] && rm -rf "$QV_BUILD/wineprefix"
    qv_test_env_start
}

# start_one ID PROGRAM [ARGUMENTS...]: one start through the suite's runner.
start_one() {
    local id=$1 started=$EPOCHREALTIME rc
    shift
    QV_TEST_LIMIT=590 bash "$QV_ROOT/scripts/run-test.sh" "$WINELOADER" "$@" >"$out/round/$id.log" 2>&1 </dev/null
    rc=$?
    local ended=$EPOCHREALTIME
    local ms=$(((${ended/./} - ${started/./}) / 1000))
    echo "$rc $ms ${1##*/}" >"$out/round/$id.status"
}

for _ in $(seq "$busy"); do
    QV_PAUSE_FILE="$pause" nice -n 19 sh -c 'while :; do
        if [ -n "$QV_PAUSE_FILE" ] && [ -e "$QV_PAUSE_FILE" ]; then sleep 2; else timeout 2 sh -c "while :; do :; done"; fi
    done' &
    loops+=($!)
done

environment "$mode"
next=0
starts=0
failures=0
early=0
for round in $(seq "$rounds"); do
    while paused; do sleep 2; done
    [ "$round" -gt 1 ] && [ "$mode" != keep ] && environment "$mode"
    rm -f "$out"/round/*
    started=()
    for id in $(seq "$burst"); do
        # shellcheck disable=SC2086 # a program and its arguments
        start_one "$id" ${programs[$next]} &
        started+=($!)
        next=$(((next + 1) % ${#programs[@]}))
    done
    wait "${started[@]}"
    load=$(cut -d' ' -f1 /proc/loadavg)
    for id in $(seq "$burst"); do
        read -r rc ms name <"$out/round/$id.status"
        echo "$round $name $rc $ms $load" >>"$out/starts.txt"
        starts=$((starts + 1))
        [ "$rc" -eq 0 ] && continue
        failures=$((failures + 1))
        [ "$ms" -lt 1000 ] && early=$((early + 1))
        cp "$out/round/$id.log" "$out/failed/round$round-$id-$name.log"
        echo "round $round: $name ended with status $rc after $ms ms (load $load); its output:"
        sed 's/^/    /' "$out/round/$id.log"
    done
done

echo "$starts starts in $rounds rounds of $burst ($mode prefix) beside $busy busy loops:" \
    "$failures failed, $early of them within a second."
[ "$failures" -eq 0 ]
