#!/usr/bin/env bash
# The layers point one way: the model (sim/), the renderer (render/) and the
# widget-free toolkit (the sources of fizeau_toolkit_core) compile with an
# include path that holds only those three and Boost's headers: no Qt, no
# app/ or tools/ header. A source that includes anything else fails here.
#
#   scripts/check-layers.sh
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cxx=${CXX:-g++}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/include/toolkit" "$work/boost"
ln -s "$root/sim" "$work/include/sim"
ln -s "$root/render" "$work/include/render"
ln -s /usr/include/boost "$work/boost/boost"

# The widget-free toolkit: the sources of fizeau_toolkit_core and their headers.
core=$(sed -n '/add_library(fizeau_toolkit_core/,/)/p' "$root/toolkit/CMakeLists.txt" | grep -o '[a-z_]*\.cpp')
for source in $core; do
  ln -s "$root/toolkit/$source" "$work/include/toolkit/$source"
  ln -s "$root/toolkit/${source%.cpp}.h" "$work/include/toolkit/${source%.cpp}.h"
done

check() { # source files, relative to the include folder
  local failed=0 source
  for source in "$@"; do
    if ! "$cxx" -std=c++20 -fsyntax-only -I"$work/include" -isystem "$work/boost" "$work/include/$source" \
         2>"$work/errors"; then
      echo "check-layers: $source includes something outside sim/, render/ and the widget-free toolkit:" >&2
      grep -m 3 'error' "$work/errors" >&2 || true
      failed=1
    fi
  done
  return $failed
}

sources=()
for file in "$root"/sim/*.cpp "$root"/render/*.cpp; do
  sources+=("$(basename "$(dirname "$file")")/$(basename "$file")")
done
for source in $core; do
  sources+=("toolkit/$source")
done
check "${sources[@]}"
# The same for the software real, which includes Boost.
for source in sim/real.cpp sim/propagation.cpp render/scene_renderer.cpp; do
  "$cxx" -std=c++20 -fsyntax-only -DFIZEAU_SOFT_EXTENDED=1 -I"$work/include" -isystem "$work/boost" \
    "$work/include/$source"
done

# The check must catch a header from outside: a probe that includes one.
printf '#include "sim/real.h"\n#include "tools/trace.h"\n' >"$work/include/layer_probe.cpp"
if check layer_probe.cpp 2>/dev/null; then
  echo "check-layers: the check let an include of tools/ through" >&2
  exit 1
fi
echo "check-layers: ${#sources[@]} sources of sim/, render/ and the widget-free toolkit compile without Qt, app/ or tools/"
