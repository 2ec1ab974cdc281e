#!/usr/bin/env bash
# Installs what is missing, builds the game with its data under ASan and UBSan, and runs
# every test headless (an Xvfb of its own for each test that opens a window). One build
# only: the optimised one of run.sh would double the time and check nothing the tests do not.
set -euo pipefail
PELMORA_ROOT="$(cd "$(dirname "$0")" && pwd)"
source "$PELMORA_ROOT/scripts/setup.sh"
pelmora_install_packages clang libclang-rt-14-dev locales assimp-utils postgresql desktop-file-utils appstream
pelmora_build "$PELMORA_ROOT/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELMORA_SANITIZE=ON

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PELMORA_ROOT/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ALSOFT_DRIVERS=null
cd "$PELMORA_ROOT/build-test"
# Each end-to-end test starts an X server of its own (tests/support/e2e_launcher.sh), so the
# run needs no display and no test shares one.
unset DISPLAY
# One test more than there are cores: an end-to-end test waits now and then (its X server
# starting, a server it talks to, a recording in real time), and another fills that time.
ctest --output-on-failure -j "$(( $(nproc) + 1 ))" --timeout 600 "$@"
