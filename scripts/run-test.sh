#!/bin/sh
# Runs one test program with its output in a file, then shows it. Wine can
# keep a handle to a program's output after the program has ended; with a
# pipe, ctest would then wait for that pipe to close long after the test.
log=$(mktemp)
"$@" >"$log" 2>&1 </dev/null
rc=$?
cat "$log"
rm -f "$log"
exit $rc
