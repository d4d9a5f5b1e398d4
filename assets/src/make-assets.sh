#!/usr/bin/env bash
# Renders the game's pictures, icons and sound effects from the sources in this
# folder. Outputs are committed; rerunning gives the same files.
set -euo pipefail
cd "$(dirname "$0")/../.."
SRC=assets/src
OUT=assets
ICONS=host/icons
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
export SOURCE_DATE_EPOCH=0

# svg → PNG of the given size, kept with its alpha channel.
render() { rsvg-convert -w "$2" -h "$3" "$1" -o "$4"; }

# Lossless squeeze without metadata; -nc keeps the colour type we asked for.
squeeze() { optipng -quiet -o2 -nc -strip all "$1"; }

png_rgba() { # src w h out
  render "$1" "$2" "$3" "$TMP/r.png"
  convert "$TMP/r.png" -strip -define png:color-type=6 -define png:bit-depth=8 "$4"
  squeeze "$4"
}

png_rgb() { # src w h out
  render "$1" "$2" "$3" "$TMP/r.png"
  convert "$TMP/r.png" -strip -background black -alpha remove -alpha off \
    -define png:color-type=2 -define png:bit-depth=8 "$4"
  squeeze "$4"
}

png_grey_alpha() { # src w h out
  render "$1" "$2" "$3" "$TMP/r.png"
  convert "$TMP/r.png" -strip -colorspace Gray -define png:color-type=4 -define png:bit-depth=8 "$4"
  squeeze "$4"
}

mkdir -p "$OUT/ui" "$OUT/sfx" "$ICONS"

png_grey_alpha "$SRC/back-icon.svg" 96 96 "$OUT/ui/back-icon.png"
png_rgba "$SRC/beam.svg" 1024 1024 "$OUT/ui/beam.png"
png_rgba "$SRC/logo.svg" 2048 2048 "$OUT/logo.png"

# The painting is softened by an oil-paint pass before it is stored as JPEG.
render "$SRC/bg_viking.svg" 2560 1440 "$TMP/viking.png"
convert "$TMP/viking.png" -paint 3 -strip -background black -alpha remove -alpha off \
  -sampling-factor 2x2 -quality 82 -interlace JPEG "$OUT/bg_viking.jpg"

# Program icons: one drawing at every size, and the Windows icon group from them.
for size in 16 32 64 128 256 512; do
  png_rgba "$SRC/icon.svg" "$size" "$size" "$ICONS/icon_$size.png"
done
# the 256 image is kept as PNG inside the icon, as Windows allows, to keep it small
icotool -c -o "$ICONS/icon.ico" "$ICONS"/icon_{16,32,64,128}.png -r "$ICONS/icon_256.png"

# Page icon from the same drawing.
for size in 16 32 48; do
  png_rgba "$SRC/icon.svg" "$size" "$size" "$TMP/fav_$size.png"
done
icotool -c -o "$OUT/favicon.ico" "$TMP"/fav_{16,32,48}.png
