#!/usr/bin/env bash
# Everything the project checks: installs what is missing, builds, runs the
# whole test suite (offscreen GUI tests and a real-window smoke test under its
# own Xvfb included), then the suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and a short fuzz run of the spin edit's text rule.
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
  if [ -n "$xvfb_pid" ]; then
    for _ in $(seq 50); do
      [ -e "/tmp/.X11-unix/X${FIZEAU_TEST_DISPLAY#:}" ] && break
      sleep 0.1
    done
  else
    echo "test.sh: no free display number from :90 to :120; the real-window test is skipped" >&2
  fi
fi

echo "== test suite"
ctest --preset default -j 2

echo "== test suite under AddressSanitizer + UndefinedBehaviorSanitizer"
"$root/scripts/setup.sh" --for test --preset sanitize
# Leaks are checked in the suites without Qt; those with Qt turn the check off
# themselves (Qt keeps some process-lifetime allocations until exit).
ctest --preset sanitize -j 2

echo "== short fuzz run of the spin edit's text rule"
bash "$root/scripts/fuzz.sh" 200000

echo "== the Debian package: built, checked, installed, run and removed again"
"$root/scripts/check-package.sh"
