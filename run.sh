#!/usr/bin/env bash
# Installs what is missing, builds the game with its data and starts it.
set -euo pipefail
PELMORA_ROOT="$(cd "$(dirname "$0")" && pwd)"
source "$PELMORA_ROOT/scripts/setup.sh"
pelmora_install_packages
pelmora_build "$PELMORA_ROOT/build" -DCMAKE_BUILD_TYPE=Release -DPELMORA_TESTS=OFF
# The game needs a display: run it from a desktop session. Without one (an ssh login, a
# container) it stops with a message; `xvfb-run -a ./run.sh` tries it on a virtual screen.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  echo "run.sh: no display. Start the game from a desktop session, or try it headless: xvfb-run -a ./run.sh" >&2
fi
exec "$PELMORA_ROOT/build/bin/pelmora" "$@"
