#!/usr/bin/env bash
# Runs the suite (scripts/test.sh) RUNS times, each time on a fresh Wine
# prefix, beside BUSY busy loops, to find the failures that only come now and
# then on a loaded machine. Extra arguments go to ctest (for example
# -R commonfilters). QV_BUILD picks another build folder, so that two of
# these can run at once.
#
#   stress-suite.sh RUNS BUSY [ctest arguments...]
#
# Each run's output goes to $QV_BUILD/stress/run-N.log; the end prints what
# each run gave and how many failed. The busy loops run at the lowest
# priority, so they take only the time nobody else wants.
set -u
if [ $# -lt 2 ] || ! [ "$1" -ge 1 ] 2>/dev/null || ! [ "$2" -ge 0 ] 2>/dev/null; then
    echo "usage: stress-suite.sh RUNS BUSY [ctest arguments...]" >&2
    exit 2
fi
runs=$1
busy=$2
shift 2
QV_ROOT="$(cd "$(dirname "$0")/.." && pwd)"
QV_BUILD="${QV_BUILD:-$QV_ROOT/build}"
export QV_BUILD
logs="$QV_BUILD/stress"
mkdir -p "$logs"

loops=()
stop_loops() {
    [ ${#loops[@]} -gt 0 ] && kill "${loops[@]}" 2>/dev/null
    loops=()
}
trap 'stop_loops; exit 130' INT TERM
trap stop_loops EXIT

# The build comes first, without the load: a run measures the tests only.
QV_ROOT="$QV_ROOT" bash -c '. "$QV_ROOT/scripts/packages.sh"; qv_install_packages; qv_build' >"$logs/build.log" 2>&1 || {
    echo "The build failed; see $logs/build.log." >&2
    exit 1
}

for _ in $(seq "$busy"); do
    nice -n 19 sh -c 'while :; do :; done' &
    loops+=($!)
done

failed=0
summary=""
for run in $(seq "$runs"); do
    log="$logs/run-$run.log"
    rm -rf "$QV_BUILD/wineprefix"
    started=$(date +%s)
    bash "$QV_ROOT/scripts/test.sh" "$@" >"$log" 2>&1
    rc=$?
    seconds=$(($(date +%s) - started))
    load=$(cut -d' ' -f1 /proc/loadavg)
    if [ $rc -eq 0 ]; then
        line="run $run: passed in ${seconds} s (load $load)"
    else
        failed=$((failed + 1))
        tests=$(sed -n 's/^[[:space:]]*[0-9]\+ - \(.*\) (.*)$/\1/p' "$log" | tr '\n' ' ')
        line="run $run: FAILED (status $rc) in ${seconds} s (load $load): ${tests:-see $log}"
    fi
    echo "$line"
    summary="$summary$line"$'\n'
done
stop_loops

echo
printf '%s' "$summary"
echo "$runs runs on fresh prefixes beside $busy busy loops: $((runs - failed)) passed, $failed failed."
[ $failed -eq 0 ]
