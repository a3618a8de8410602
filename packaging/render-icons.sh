#!/usr/bin/env bash
# Renders the application icon's PNG sizes from its SVG source, into the
# hicolor layout that is installed as it stands and built into the window
# program, and the web page's app icons (192 and 512 pixels, web/icons/).
# Run it after changing the SVG (Debian package librsvg2-bin).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
icons=$here/icons/hicolor
name=org.fizeau.Fizeau
command -v rsvg-convert >/dev/null || { echo "render-icons: rsvg-convert is missing (apt-get install librsvg2-bin)" >&2; exit 1; }
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "$icons/${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" "$icons/scalable/apps/$name.svg" -o "$icons/${size}x${size}/apps/$name.png"
done
web=$here/../web/icons
mkdir -p "$web"
for size in 192 512; do
  rsvg-convert -w "$size" -h "$size" "$icons/scalable/apps/$name.svg" -o "$web/icon-$size.png"
done
