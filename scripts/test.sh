#!/usr/bin/env bash
# Everything the project checks: installs what is missing, builds, runs the
# whole test suite (offscreen GUI tests and a real-window smoke test under its
# own Xvfb included), then the suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, a short fuzz run of the spin edit's text rule,
# the suite again with the software 80-bit real and on ARM64 under emulation,
# byte-for-byte comparisons of the three, and the Debian package's checks.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

"$root/scripts/setup.sh" --for test --preset default

# A private X server for the real-window tests; stopped on exit.
xvfb_pid=
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if command -v Xvfb >/dev/null; then
  for display in $(seq 90 120); do
    if [ ! -e "/tmp/.X11-unix/X$display" ] && [ ! -e "/tmp/.X$display-lock" ]; then
      Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
      xvfb_pid=$!
      export FIZEAU_TEST_DISPLAY=":$display"
      break
    fi
  done
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X${FIZEAU_TEST_DISPLAY#:}" ] && break
    sleep 0.1
  done
fi

echo "== test suite"
ctest --preset default -j 2

echo "== the browser edition: the page built with emscripten, tested in headless Chromium"
"$root/scripts/check-web.sh"

echo "== test suite under AddressSanitizer + UndefinedBehaviorSanitizer"
"$root/scripts/setup.sh" --for test --preset sanitize
# Qt keeps some process-lifetime allocations until exit: leaks are not checked.
ASAN_OPTIONS=detect_leaks=0 ctest --preset sanitize -j 2

if [ -x "$root/scripts/fuzz.sh" ]; then
  echo "== short fuzz run of the spin edit's text rule"
  "$root/scripts/fuzz.sh" 200000
fi

echo "== the same suite with the software 80-bit real (x86-64, FIZEAU_SOFT_EXTENDED)"
"$root/scripts/setup.sh" --for test --preset soft
ctest --preset soft -j 2

echo "== ARM64: cross build without Qt, its suites run through qemu-aarch64"
"$root/scripts/setup.sh" --for test --preset aarch64
ctest --preset aarch64 -j 2

echo "== the same bits everywhere: native, software real and ARM64 compared"
"$root/scripts/check-exact.sh"

echo "== the layers: the model, the renderer and the toolkit's core without Qt, app/ or tools/"
"$root/scripts/check-layers.sh"

echo "== the Debian package: built, checked, installed, run and removed again"
"$root/scripts/check-package.sh"
