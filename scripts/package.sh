#!/usr/bin/env bash
# Builds the Debian package: installs the Debian packages that are missing,
# makes a Release build of the two programs in build-package/ (no tests, no
# benchmarks) with Debian's hardening flags, writes
# build-package/fizeau_<version>_<arch>.deb and prints its path as the last line.
#
#   bash scripts/package.sh
#   sudo apt install ./build-package/fizeau_*.deb
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build-package

say() { echo "package: $*" >&2; }

# The build (fizeau-trace --video included: FFmpeg's libraries, found with
# pkg-config), and what CPack needs: dpkg-shlibdeps (dpkg-dev) and file.
packages=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev
          libavcodec-dev libavformat-dev libswscale-dev libavutil-dev dpkg-dev file)
. "$root/scripts/install-missing.sh"
install_missing package "${packages[@]}"

# Every part the package holds is named, so that it is the same package on
# every machine (a part missing stops the build). It runs on Debian's amd64
# baseline: no SSE3 (FIZEAU_SSE3=OFF).
# Debian's compiler and linker flags (stack protector, fortify, relro, now);
# the build type's optimisation comes after them and wins.
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS) -Wl,-z,now"


# Whoever builds the package signs it (its Maintainer field): DEBFULLNAME
# and DEBEMAIL, else, as Debian's own tools guess them, the login's full
# name and login@host. FIZEAU_WEB_URL, where the project's pages are
# published, gives the metadata its screenshot.
login=$(id -un)
name=${DEBFULLNAME:-$(getent passwd "$login" | cut -d: -f5 | cut -d, -f1)}
address=${DEBEMAIL:-${EMAIL:-$login@$(hostname --fqdn 2>/dev/null || hostname)}}

say "Release build in $build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" \
  -DFIZEAU_MAINTAINER="${name:-$login} <$address>" -DFIZEAU_WEB_URL="${FIZEAU_WEB_URL:-}" \
  -DFIZEAU_BUILD_GUI=ON -DFIZEAU_BUILD_VIDEO=ON -DFIZEAU_BUILD_TESTS=OFF -DFIZEAU_BUILD_BENCHMARKS=OFF \
  -DFIZEAU_WARNINGS_AS_ERRORS=OFF -DFIZEAU_SSE3=OFF >/dev/null
cmake --build "$build" >&2

say "writing the Debian package"
rm -f "$build"/fizeau_*.deb
(cd "$build" && cpack -G DEB >"$build/cpack.log" 2>&1) || { cat "$build/cpack.log" >&2; exit 1; }
debs=("$build"/fizeau_*.deb)
[ -f "${debs[0]}" ] || { say "cpack wrote no package"; cat "$build/cpack.log" >&2; exit 1; }
echo "${debs[0]}"
