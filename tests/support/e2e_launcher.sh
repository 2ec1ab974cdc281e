#!/bin/sh
# Runs one end-to-end test (one invocation of a test binary) on an X server of its own.
# On a shared display one test's window taking the keyboard focus released another's
# held keys, and many clients at once ran into the server's connection limit; a server
# per test leaves nothing for two tests to share. The server is started here and stopped
# when the test ends, however it ends.
#
# Mesa's software renderer starts one worker thread per CPU of the machine, not of the
# test's affinity; with a dozen of them alive, LeakSanitizer's stop-the-world tracer
# crashed ("Tracer caught signal 11"). Sanitizer runs render on the calling thread
# (LP_NUM_THREADS=0) unless the caller chose a count, so no driver thread runs when the
# leak check stops the world. If the tracer still crashes, the test runs once more; a
# real failure or a real leak fails as before, and a second crash too.

# Listing the tests (CTest's discovery) opens no window.
for a in "$@"; do
  case "$a" in --gtest_list_tests) exec "$@" ;; esac
done

: "${LP_NUM_THREADS:=0}"
export LP_NUM_THREADS

dir=$(mktemp -d "${TMPDIR:-/tmp}/pelmora-x.XXXXXX") || exit 1
xpid=
cleanup() {
  if [ -n "$xpid" ]; then
    kill "$xpid" 2>/dev/null
    wait "$xpid" 2>/dev/null
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# -displayfd: the server picks a free display number itself (no race between tests
# starting at once) and writes it, with a newline, once it accepts clients. -noreset: by
# default the server resets when its last client leaves and refuses connections while it
# does; a test that closes its window and opens another then got "SDL_Init: x11 not
# available" whenever the machine was busy.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/xvfb.log" &
xpid=$!
tries=0
until grep -q '^[0-9][0-9]*$' "$dir/display" 2>/dev/null; do
  if ! kill -0 "$xpid" 2>/dev/null || [ "$tries" -ge 400 ]; then
    echo "e2e_launcher: Xvfb did not start" >&2
    cat "$dir/xvfb.log" >&2
    exit 1
  fi
  tries=$((tries + 1))
  sleep 0.025
done
DISPLAY=":$(cat "$dir/display")"
export DISPLAY
unset XAUTHORITY WAYLAND_DISPLAY

out="$dir/out"
"$@" >"$out" 2>&1
rc=$?
cat "$out"
if [ "$rc" -ne 0 ] && grep -q "Tracer caught signal" "$out"; then
  echo "e2e_launcher: the leak checker's tracer crashed; running the test once more"
  "$@"
  rc=$?
fi
exit "$rc"
