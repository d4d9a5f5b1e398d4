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

# Pictures are stored at twice the size they are drawn in the 900 × 600 window, no larger:
# the web view decodes every picture it shows at its full size, and keeps it decoded.
png_grey_alpha "$SRC/back-icon.svg" 96 96 "$OUT/ui/back-icon.png"
png_rgba "$SRC/beam.svg" 480 480 "$OUT/ui/beam.png"            # drawn 240 × 240
png_rgba "$SRC/logo.svg" 300 300 "$OUT/logo.png"               # drawn 150 × 150
png_rgba "$SRC/compass-logo.svg" 600 600 "$OUT/compass-logo.png"  # drawn 300 × 300
png_rgb "$SRC/license.svg" 1024 1536 "$OUT/license.png"        # drawn up to 1024 wide

# The painting is softened by an oil-paint pass before it is stored as JPEG; it covers the
# whole window, so it keeps the size of a full-HD screen. The small copy covers windows up to
# 1080 × 608 (the 900 × 600 window among them) at one picture pixel per screen pixel.
render "$SRC/bg_viking.svg" 2560 1440 "$TMP/viking.png"
convert "$TMP/viking.png" -paint 3 "$TMP/viking-painted.png"
jpeg() { # size out
  convert "$TMP/viking-painted.png" -resize "$1" -strip -background black -alpha remove \
    -alpha off -sampling-factor 2x2 -quality 82 -interlace JPEG "$2"
}
jpeg 1920x1080 "$OUT/bg_viking.jpg"
jpeg 1080x608! "$OUT/bg_viking_small.jpg"

# The game card's backdrop gets the same oil-paint pass as the portrait; drawn faintly over
# the figure card (about 1050 × 540), so a little more than that is enough.
render "$SRC/bg_game.svg" 2000 1024 "$TMP/game.png"
convert "$TMP/game.png" -paint 3 -resize 1280x655! -strip -background black -alpha remove -alpha off \
  -define png:color-type=2 -define png:bit-depth=8 "$OUT/bg_game.png"
squeeze "$OUT/bg_game.png"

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

# Sound effects, synthesised with sox (-R: repeatable noise) and encoded as CBR MP3.
sfx() { sox -R -V1 "$@"; }
W="$TMP/sfx"
mkdir -p "$W"

# correct: a bright two-note pluck with a faint bell on top
sfx -n -r 48000 -c 1 "$W/c1.wav" synth 0.9 pluck E6 fade p 0 0.9 0.85
sfx -n -r 48000 -c 1 "$W/c2.wav" synth 0.83 pluck B6 fade p 0 0.83 0.78 pad 0.07 0
sfx -n -r 48000 -c 1 "$W/c3.wav" synth 0.9 sine E7 fade p 0.002 0.35 0.33 vol 0.15
sfx -m "$W"/c{1,2,3}.wav -c 2 "$W/correct.wav" remix 1 1 delay 0 0.006 \
  reverb 25 40 60 100 0 0 gain -n -1 trim 0 0.9 fade p 0 0.9 0.15

# wrong: a low thud, a short knock and a rumble that dies away
sfx -n -r 44100 -c 1 "$W/w1.wav" synth 3.3 sine 90-32 fade p 0.003 3.3 3.1 gain -6
sfx -n -r 44100 -c 1 "$W/w2.wav" synth 0.5 sine 190-80 fade p 0.002 0.5 0.48 gain -3
sfx -n -r 44100 -c 1 "$W/w3.wav" synth 3.3 brownnoise lowpass 420 lowpass 420 tremolo 7 40 \
  fade q 0.02 3.3 3.25 gain -3
sfx -n -r 44100 -c 1 "$W/w4.wav" synth 0.09 pinknoise lowpass 1200 fade p 0.001 0.09 0.085 gain -6
sfx -m "$W"/w{1,2,3,4}.wav -c 2 "$W/wrong.wav" remix 1 1 delay 0 0.011 \
  reverb 40 50 100 100 20 0 gain -n -1 trim 0 3.3 fade p 0 3.3 1.6

# win: a short brass fanfare G4 C5 E5 G5
horn_note() { # out length note release start
  sfx -n -r 44100 -c 1 "$1" synth "$2" sawtooth "$3" sawtooth "$3" remix 1,2 vol 0.45 overdrive 3 \
    lowpass 2400 lowpass 2800 fade p 0.015 "$2" "$4" pad "$5" 0
}
horn_note "$W/f1.wav" 0.16 G4 0.05 0
horn_note "$W/f2.wav" 0.16 C5 0.05 0.16
horn_note "$W/f3.wav" 0.16 E5 0.05 0.32
horn_note "$W/f4.wav" 1.02 G5 0.6 0.48
sfx -n -r 44100 -c 1 "$W/f5.wav" synth 1.02 sine C6 tremolo 6 30 fade p 0.05 1.02 0.6 vol 0.18 pad 0.48 0
sfx -m "$W"/f{1,2,3,4,5}.wav "$W/win.wav" reverb 30 50 60 100 0 -2 gain -n -1 trim 0 1.5 fade p 0 1.5 0.2

# lose: a horn falling an octave and more, over a low drone
sfx -n -r 44100 -c 1 "$W/l1.wav" synth 1.8 sawtooth 330-150 sawtooth 332-151 remix 1,2 vol 0.45 \
  lowpass 1400 lowpass 1600 tremolo 5.5 25 fade p 0.06 1.8 1.1
sfx -n -r 44100 -c 1 "$W/l2.wav" synth 1.8 square 165-75 lowpass 500 fade p 0.06 1.8 1.1 vol 0.4
sfx -m "$W"/l{1,2}.wav -c 2 "$W/lose.wav" remix 1 1 delay 0 0.009 \
  reverb 35 50 80 100 10 -2 gain -n -1 trim 0 1.8 fade p 0 1.8 0.3

mp3() { lame --quiet --noreplaygain -q 2 --cbr "$@"; }
mp3 -b 160 -m j --resample 24 "$W/correct.wav" "$OUT/sfx/correct.mp3"
mp3 -b 256 -m j --resample 44.1 "$W/wrong.wav" "$OUT/sfx/wrong.mp3"
mp3 -b 256 -m m --resample 44.1 "$W/win.wav" "$OUT/sfx/win.mp3"
mp3 -b 256 -m j --resample 44.1 "$W/lose.wav" "$OUT/sfx/lose.mp3"
