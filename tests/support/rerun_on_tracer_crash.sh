#!/bin/sh
# Runs an end-to-end test binary once more when, and only when, LeakSanitizer's own
# stop-the-world tracer crashed ("Tracer caught signal 11"). It does so now and then while
# Mesa's worker threads are alive, after every test has passed and before any leak is
# looked for; a real failure or a real leak fails as before, and a second crash too.
out=$(mktemp)
"$@" >"$out" 2>&1
rc=$?
cat "$out"
if [ "$rc" -ne 0 ] && grep -q "Tracer caught signal" "$out"; then
  echo "rerun_on_tracer_crash: the leak checker's tracer crashed; running the test once more"
  "$@"
  rc=$?
fi
rm -f "$out"
exit "$rc"
