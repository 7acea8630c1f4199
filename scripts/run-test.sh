#!/usr/bin/env bash
# Runs one test program with its output in a file, then shows that output
# however the program ended. Wine can keep a handle to a program's output
# after the program has ended; with a pipe, ctest would then wait for that
# pipe to close long after the test.
#
#   run-test.sh [--limit SECONDS] PROGRAM [ARGUMENTS...]
#
# A program still running after SECONDS is stopped, once its output so far
# and the test case it was running are shown; ctest's own limit, a little
# longer, would kill this script before it could show anything.
# QV_TEST_LIMIT gives the limit when --limit does not.
limit="${QV_TEST_LIMIT:-}"
if [ "${1:-}" = "--limit" ]; then
    limit="$2"
    shift 2
fi
if [ $# -eq 0 ]; then
    echo "usage: run-test.sh [--limit SECONDS] PROGRAM [ARGUMENTS...]" >&2
    exit 2
fi

log=$(mktemp) || exit 2
program=""
timer=""

# Where the program was: the last test case GoogleTest started, and whether it ended.
running_case() {
    awk '/^\[ RUN      \] / { name = substr($0, 14); ended = 0; next }
         /^\[       OK \] |^\[  FAILED  \] / { n = substr($0, 14); sub(/ \(.*$/, "", n); if (n == name) ended = 1 }
         END { if (name != "") print (ended ? " after its last test case, " name ", had ended" : " in test case " name) }' "$log"
}

# The program, with whatever it started, is a process group of its own.
stop_program() {
    kill -KILL -- "-$program" 2>/dev/null || kill -KILL "$program" 2>/dev/null
    wait "$program" 2>/dev/null
}

finish() {
    [ -n "$timer" ] && kill "$timer" 2>/dev/null
    cat "$log"
    rm -f "$log"
}

on_signal() {
    local where
    where=$(running_case)
    stop_program
    finish
    echo
    echo "The test run was interrupted by signal $1$where; the program was stopped."
    exit $((128 + $1))
}
trap 'on_signal 2' INT
trap 'on_signal 15' TERM
trap 'on_signal 1' HUP

# Wine's loader sits at a fixed address (0x7d000000) and the kernel starts its
# heap at random anywhere in the gigabyte above it: a few times in 10,000
# starts just below the page where Wine maps the shared user data (0x7ffe0000),
# which the heap has grown over by then, and Wine ends the program with status 1
# before any of its code ran. Wine's preloader, which keeps such pages free, is
# not installed here. Without address randomisation the heap starts right after
# the loader; the setting passes to every program started from this one.
# Where a system-call filter refuses the setting (in some containers), the
# program starts as it is.
fixed_layout=(setarch -R)
setarch -R true 2>/dev/null || fixed_layout=()
setsid -w "${fixed_layout[@]}" "$@" >"$log" 2>&1 </dev/null &
program=$!
if [ -n "$limit" ]; then
    sleep "$limit" >/dev/null 2>&1 </dev/null &
    timer=$!
    wait -n "$program" "$timer"
    if kill -0 "$program" 2>/dev/null && ! kill -0 "$timer" 2>/dev/null; then
        timer=""
        where=$(running_case)
        stop_program
        finish
        echo
        echo "The test program was stopped at its limit of $limit seconds$where."
        exit 124
    fi
fi
wait "$program" 2>/dev/null
rc=$?
where=$(running_case)
# Setting up the first thread is Wine's, before anything of the program's runs.
not_started=""
[ $rc -ne 0 ] && not_started=$(grep -m1 -F "virtual_alloc_first_teb" "$log")
finish
if [ $rc -gt 128 ] && [ $rc -lt 160 ]; then
    echo
    echo "The test program was killed by signal $((rc - 128)) (SIG$(kill -l $((rc - 128))))$where."
elif [ $rc -ne 0 ]; then
    echo
    echo "The test program ended with exit status $rc$where."
fi
if [ -n "$not_started" ]; then
    echo "Wine failed to start the program, before any of its code ran: $not_started"
fi
exit $rc
