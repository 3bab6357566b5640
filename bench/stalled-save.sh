#!/usr/bin/env bash
# The real program saving onto a disk that stalls for 5 s: each kind of file, Cancel during the
# stall, then the log-off query (tests/app/ProgramStalledDiskTest_win.cpp), run N times (default 3).
# The disk that stalls is the host library the tests preload into Wine
# (tests/app/tools/StallWrites.c, built with the tests). Run after a win64 build:
#   WINEPREFIX=... xvfb-run -a bench/stalled-save.sh [N]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
build=${ZELIM_BUILD_DIR:-build/win64}
stall_writes="$(pwd)/$build/tests/zelim_stall_writes.so"
[ -f "$stall_writes" ] || { echo "no $stall_writes: build the tests first" >&2; exit 1; }
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
for run in $(seq "$runs"); do
    echo "== run $run"
    (cd tests && LD_PRELOAD="$stall_writes" ../scripts/wine-run "../$build/tests/zelim_ui_tests.exe" \
        --gtest_filter='ProgramStalledDisk.*') || true
done
