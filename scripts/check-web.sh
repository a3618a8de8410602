#!/usr/bin/env bash
# The browser edition's checks, part of the test command: builds the page
# (scripts/web.sh --build-only; its bundler refuses page modules that import
# each other in a cycle), installs Debian's Chromium, Firefox ESR and
# WebKitGTK's WebDriver (with its MiniBrowser) and the tests' npm packages
# (pinned by tests/web/package-lock.json; puppeteer-core drives Debian's
# browsers and downloads none; axe-core and Lighthouse as pinned there), then
# runs the browser tests against the native fizeau-trace of build/ (made
# first by the test command): in Chromium the page's behaviour and pictures,
# its screens (Present, phones, reduced views), the classroom view and a
# teacher's way through the page, its access and languages
# (with one Lighthouse run), Fizeau's fringes and the wavelength (the
# table held to the formula, the model's k and the measurement's CSV with a
# wavelength held to the command line's), offline use, the teacher's kit (printed sheets
# read back with poppler, QR codes with zbar, labelled picture, pupils' CSV),
# and a random-input run of FIZEAU_RANDOM_ACTIONS (300) from
# FIZEAU_RANDOM_SEED, after the lesson's texts at every setting, checked in
# node without a browser; then the page's core checks in each engine, Chromium,
# Firefox ESR and WebKitGTK, this under its own Xvfb (their screenshots land
# in FIZEAU_WEB_OUT, docs/ for the README's).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

"$root/scripts/web.sh" --build-only
# Emscripten's libraries were built into the build folder, not into the
# folder the system's package owns.
[ -n "$(ls -A "$root/build-web/emscripten-cache" 2>/dev/null)" ] || {
  echo "check-web: emscripten's cache is not in build-web/emscripten-cache" >&2
  exit 1
}

# npm may come with the machine's node instead of Debian's package. The
# teacher's kit reads its printed sheets back with poppler's tools and its
# QR codes with zbar's decoder.
packages=(chromium firefox-esr webkit2gtk-driver xvfb poppler-utils zbar-tools)
command -v npm >/dev/null || packages+=(npm)
# shellcheck source=install-missing.sh
. "$root/scripts/install-missing.sh"
install_missing check-web "${packages[@]}"

trace="$root/build/tools/fizeau-trace"
if [ ! -x "$trace" ]; then
  [ -f build/CMakeCache.txt ] || cmake --preset default >/dev/null
  cmake --build build --target fizeau-trace
fi

(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
export FIZEAU_SITE="$root/build-web/site" FIZEAU_TRACE="$trace"
node --test --test-concurrency=1 tests/web/texts.test.mjs tests/web/page.test.mjs tests/web/teaching.test.mjs \
  tests/web/lesson.test.mjs \
  tests/web/screens.test.mjs tests/web/classroom.test.mjs \
  tests/web/fringes.test.mjs \
  tests/web/access.test.mjs tests/web/offline.test.mjs tests/web/teacher.test.mjs tests/web/random.test.mjs

# WebKitGTK's MiniBrowser draws into an X server of its own, large enough
# for a projector's window and its bars; stopped on exit.
xvfb_pid=
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true' EXIT
# shellcheck source=start-xvfb.sh
. "$root/scripts/start-xvfb.sh"
start_xvfb 140 180 2400x1500x24 || { echo "check-web: no X server for WebKitGTK (:140 to :180)" >&2; exit 1; }
DISPLAY=$FIZEAU_TEST_DISPLAY FIZEAU_ENGINES="chromium firefox webkit" node --test --test-concurrency=1 tests/web/engines.test.mjs
