#!/usr/bin/env bash
# The test runner shows a failing program's output and why it failed: a
# program stopped at the runner's limit, one killed by a signal and one that
# ends with an error status, each after printing a line and in its second case;
# and programs that Wine cannot start, with Wine's reason (the test command's
# Wine error channel).
#   RunnerTest.sh RUNNER PROGRAM... (the probe program with its loader)
runner=$1
shift
failures=0

# expect MODE LIMIT STATUS PROGRAM...: the runner's status, the lines of its
# output in "lines" and lines matching the extended expressions in "patterns".
expect() {
    local mode=$1 limit=$2 status=$3
    shift 3
    local output rc
    output=$(QV_RUNNER_PROBE=$mode bash "$runner" --limit "$limit" "$@" 2>&1)
    rc=$?
    local problems=""
    [ "$rc" -eq "$status" ] || problems="status $rc instead of $status"
    for line in "${lines[@]}"; do
        grep -qxF -- "$line" <<<"$output" || problems="$problems${problems:+; }no line \"$line\""
    done
    for pattern in "${patterns[@]}"; do
        grep -qE -- "$pattern" <<<"$output" || problems="$problems${problems:+; }nothing like \"$pattern\""
    done
    if [ -n "$problems" ]; then
        failures=$((failures + 1))
        echo "FAILED ($mode): $problems. The runner printed:"
        echo "$output"
        echo "----"
    else
        echo "ok ($mode)"
    fi
}

patterns=()
common=("the first case ran" "printed before the end" "[ RUN      ] RunnerProbe.MisbehavesAfterPrinting")
lines=("${common[@]}"
    "The test program was stopped at its limit of 15 seconds in test case RunnerProbe.MisbehavesAfterPrinting.")
expect hang 15 124 "$@"
lines=("${common[@]}" "The test program ended with exit status 7 in test case RunnerProbe.MisbehavesAfterPrinting.")
expect exit 120 7 "$@"
lines=("${common[@]}"
    "The test program was killed by signal 9 (SIGKILL) in test case RunnerProbe.MisbehavesAfterPrinting.")
expect signal 120 137 "$@"
# A program that passes shows its output and no verdict of the runner's.
lines=("[  PASSED  ] 2 tests.")
expect pass 120 0 "$@"
# Without one of its libraries Wine ends the program (c0000135) before its main
# function and says why only on its error channel.
lines=("The test program ended with exit status 53.")
patterns=("err:module:import_dll Library advapi32.dll .* not found")
WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-};advapi32=" expect start 120 53 "$@"

# The program runs without address randomisation (ADDR_NO_RANDOMIZE), so Wine's
# loader always has its heap right after it; where the system refuses that
# setting, it runs as it is.
if setarch -R true 2>/dev/null; then
    lines=("00040000")
else
    lines=("00000000")
fi
patterns=()
expect layout 120 0 cat /proc/self/personality

# The page Wine maps its shared user data at, taken before Wine starts, as the
# loader's randomised heap took it now and then: Wine ends the program before
# any of its code ran, and the runner says so.
taker=$(mktemp -d)
cat >"$taker/take.c" <<'CODE'
#include <sys/mman.h>
__attribute__((constructor)) static void take(void) {
    mmap((void *)0x7ffe0000, 0x1000, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
}
CODE
if cc -shared -fPIC -o "$taker/take.so" "$taker/take.c"; then
    lines=("The test program ended with exit status 1.")
    patterns=("^Wine failed to start the program, before any of its code ran: .*failed to map the shared user data")
    LD_PRELOAD="$taker/take.so" expect unstarted 120 1 "$@"
else
    failures=$((failures + 1))
    echo "FAILED (unstarted): the page taker did not compile"
fi
rm -rf "$taker"

[ "$failures" -eq 0 ]
