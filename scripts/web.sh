#!/usr/bin/env bash
# The browser edition: installs the Debian packages that are missing, builds
# the page into build-web/ (the site itself is build-web/site/: index.html,
# its scripts and style, and the model in fizeau.js and fizeau-wasm.js),
# then serves the site on http://127.0.0.1:8000/ until Ctrl+C.
#
#   scripts/web.sh [--port N] [--build-only]
set -euo pipefail

port=8000
build_only=0
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port=${2:-}; shift; [ $# -eq 0 ] || shift ;;
    --port=*) port=${1#--port=}; shift ;;
    --build-only) build_only=1; shift ;;
    -h|--help) sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown argument '$1' (use --port N, --build-only)" >&2; exit 2 ;;
  esac
done
if ! [[ "$port" =~ ^[0-9]+$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
  echo "web.sh: --port takes a port number from 1 to 65535, not '$port'" >&2
  exit 2
fi

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-web"

# Debian's emscripten (3.1.6) with the node it runs on, the build tools, the
# header-only Boost that the model's software extended real comes from,
# python3 for the little server, and npm (unless it came with the machine's
# node) for the bundler of the page's script (web/package.json).
packages=(emscripten nodejs node-acorn cmake ninja-build libboost-dev python3)
command -v npm >/dev/null || packages+=(npm)
# shellcheck source=install-missing.sh
. "$root/scripts/install-missing.sh"
install_missing web "${packages[@]}"

# Debian's emscripten runs its JavaScript tools (the acorn optimizer of every
# optimised link) with the machine's node, which finds Debian's node-acorn
# only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Its cache of system libraries lies under /usr/share, which belongs to the
# package: the libraries it builds go into a cache in the build folder
# instead, for root too, seeded once from the package's own cache.
export EM_CACHE=$build/emscripten-cache
if [ ! -d "$EM_CACHE" ]; then
  mkdir -p "$build"
  rm -rf "$EM_CACHE.new"
  mkdir -p "$EM_CACHE.new"
  # The installed headers and any libraries built already; not the build
  # trees of those libraries, nor the lock.
  for entry in sysroot sysroot_install.stamp; do
    if [ -e "/usr/share/emscripten/cache/$entry" ]; then
      cp -R "/usr/share/emscripten/cache/$entry" "$EM_CACHE.new/"
    fi
  done
  mv "$EM_CACHE.new" "$EM_CACHE"
fi
# Output of this emscripten that is built for node (not this page, which is
# built for browsers only) fails under node 18 and later unless node runs
# with --no-experimental-fetch: node's fetch makes it fetch its .wasm file
# instead of reading it.

if [ ! -f "$build/CMakeCache.txt" ]; then
  emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DFIZEAU_BUILD_GUI=OFF -DFIZEAU_BUILD_TESTS=OFF -DFIZEAU_BUILD_BENCHMARKS=OFF >/dev/null
fi
cmake --build "$build" --target fizeau_site

site="$build/site"
size=$(find "$site" -type f -exec cat {} + | gzip -9 | wc -c)
echo "web: the site is $site ($((size / 1024)) kB with gzip)"
if [ "$build_only" = 1 ]; then
  exit 0
fi
echo "web: serving it on http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
