#!/usr/bin/env bash
# Installs the Debian packages the project needs when they are missing, then
# configures and builds. Quick when everything is there already.
#
#   scripts/setup.sh [--for run|test] [--preset NAME]
#
# --for run installs what the window needs and builds the window and
# fizeau-trace; --for test installs everything the test command uses.
set -euo pipefail

purpose=run
preset=default
usage() { echo "setup.sh: $1 (use --for run|test, --preset NAME)" >&2; exit 2; }
while [ $# -gt 0 ]; do
  case "$1" in
    --for|--preset)
      [ $# -ge 2 ] && [ -n "$2" ] || usage "$1 needs a value"
      if [ "$1" = --for ]; then purpose=$2; else preset=$2; fi
      shift 2 ;;
    *) usage "unknown argument '$1'" ;;
  esac
done
case "$purpose" in
  run|test) ;;
  *) usage "--for takes run or test, not '$purpose'" ;;
esac

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# What the window needs: the compiler and Qt.
packages=(cmake ninja-build g++ qt6-base-dev libgl-dev)
if [ "$purpose" = test ]; then
  # The suites and benchmarks, the software real's decimal text, the fonts of
  # fizeau-trace's pictures, and FFmpeg's libraries, which fizeau-trace
  # --video encodes with (the ci preset builds every part, or stops).
  packages+=(pkg-config fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev libboost-dev
             libavcodec-dev libavformat-dev libswscale-dev libavutil-dev)
  # The real-window smoke test, the fuzzer and the screenshots of the docs.
  packages+=(xvfb xdotool python3 python3-xlib x11-utils clang libclang-rt-14-dev)
  # The Debian package's checks (scripts/check-package.sh).
  packages+=(dpkg-dev file lintian desktop-file-utils appstream man-db)
  # ffprobe reads the clips back.
  packages+=(ffmpeg)
  # The ARM64 cross build and the emulator that runs it.
  packages+=(g++-aarch64-linux-gnu qemu-user)
  # The Windows cross build (mingw-w64, posix threads) and Wine, which runs it.
  packages+=(g++-mingw-w64-x86-64-posix wine64)
fi

. "$root/scripts/install-missing.sh"
install_missing setup "${packages[@]}"

cd "$root"
# Configured every time (quick with a cache): a changed preset reaches an
# existing build too. Of its output only what it built and left out is shown.
cmake --preset "$preset" | { grep '^-- Fizeau:' || true; }
if [ "$purpose" = run ]; then
  # The window and the headless tool; the test command builds the rest.
  cmake --build --preset "$preset" --target fizeau fizeau-trace
else
  cmake --build --preset "$preset"
fi
