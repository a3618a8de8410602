#!/usr/bin/env bash
# Everything the project checks: installs what is missing, builds, runs the
# whole test suite (offscreen GUI tests and a real-window smoke test under its
# own Xvfb included), then the suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, a short fuzz run of the spin edit's text rule,
# the suite again with the software 80-bit real, on ARM64 under emulation and
# on Windows under Wine, byte-for-byte comparisons of the four, and the Debian
# package's checks.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

"$root/scripts/setup.sh" --for test --preset ci

# A private X server for the real-window tests; stopped on exit.
xvfb_pid=
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if command -v Xvfb >/dev/null; then
  . "$root/scripts/start-xvfb.sh"
  start_xvfb 90 120 || echo "test.sh: no free display number from :90 to :120; the real-window test is skipped (and fails where CI is set)" >&2
fi

echo "== test suite"
ctest --preset ci -j 2

echo "== the browser edition: the page built with emscripten, tested in headless Chromium"
"$root/scripts/check-web.sh"

echo "== test suite under AddressSanitizer + UndefinedBehaviorSanitizer"
"$root/scripts/setup.sh" --for test --preset sanitize
# Leaks are checked in the suites without Qt; those with Qt turn the check off
# themselves (Qt keeps some process-lifetime allocations until exit).
ctest --preset sanitize -j 2

echo "== short fuzz run of the spin edit's text rule"
bash "$root/scripts/fuzz.sh" 200000

echo "== the same suite with the software 80-bit real (x86-64, FIZEAU_SOFT_EXTENDED)"
"$root/scripts/setup.sh" --for test --preset soft
ctest --preset soft -j 2

echo "== ARM64: cross build without Qt, its suites run through qemu-aarch64"
"$root/scripts/setup.sh" --for test --preset aarch64
ctest --preset aarch64 -j 2

echo "== Windows: cross build with mingw-w64 without Qt, its suites run under Wine"
"$root/scripts/setup.sh" --for test --preset windows
ctest --preset windows -j 2

echo "== the same bits everywhere: native, software real, ARM64 and Windows compared"
"$root/scripts/check-exact.sh"

echo "== the Debian package: built, checked, installed, run and removed again"
"$root/scripts/check-package.sh"
