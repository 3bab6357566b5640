#!/usr/bin/env bash
# The real program saving onto a disk that stalls for 5 s: each kind of file, Cancel during the
# stall, then the log-off query (tests/app/ProgramStalledDiskTest_win.cpp), run N times (default 3).
# The stalling folder is a FUSE file system (bench/lib/stallfs.py, Debian's python3-fusepy) over a
# folder in /tmp, which needs /dev/fuse and the right to mount. Run after a win64 build:
#   WINEPREFIX=... xvfb-run -a bench/stalled-save.sh [N]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
[ -e /dev/fuse ] || { echo "no /dev/fuse here" >&2; exit 1; }
/usr/bin/python3 -c 'import fusepy' 2>/dev/null || apt-get install -y -q python3-fusepy >/dev/null
work=$(mktemp -d /tmp/zelim-stall.XXXXXX)
mkdir -p "$work/back" "$work/mnt"
/usr/bin/python3 bench/lib/stallfs.py "$work/back" "$work/mnt" "$work/stall" 2>"$work/fs.log" &
fs=$!
cleanup() {
    umount "$work/mnt" 2>/dev/null || true
    wait "$fs" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 50); do mountpoint -q "$work/mnt" && break; sleep 0.1; done
mountpoint -q "$work/mnt" || { cat "$work/fs.log" >&2; exit 1; }
export ZELIM_STALL_FOLDER="Z:${work//\//\\}\\mnt" ZELIM_STALL_CONTROL="Z:${work//\//\\}\\stall"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
for run in $(seq "$runs"); do
    echo "== run $run"
    # What a failed run left would fail the next.
    find "$work/back" -mindepth 1 -delete
    (cd tests && ../scripts/wine-run "../${ZELIM_BUILD_DIR:-build/win64}/tests/zelim_ui_tests.exe" \
        --gtest_filter='ProgramStalledDisk.*') 2>&1 | grep -v "Read access denied for device" || true
done
