#!/usr/bin/env bash
# Compares a screenshot with its reference picture, pixel by pixel.
#
#   compare_picture.sh ACTUAL REFERENCE DIFFERENCE [MASK...]
#
# A pixel differs when its red, green or blue value is more than TOLERANCE (8-bit steps, default 16)
# away from the reference's. Each MASK, a rectangle "left,top,width,height", covers what moves on its
# own and is not compared. No pixel differs: exit 0. Otherwise it says how many differ, writes
# DIFFERENCE (the actual picture in grey, the differing pixels red, the masks outlined in blue) and
# exits 1.
set -euo pipefail

actual=$1 reference=$2 difference=$3
shift 3
tolerance=${TOLERANCE:-16}

[ -f "$reference" ] || { echo "no reference picture $reference" >&2; exit 1; }
actual_size=$(identify -format '%wx%h' "$actual")
reference_size=$(identify -format '%wx%h' "$reference")
if [ "$actual_size" != "$reference_size" ]; then
  echo "the picture is $actual_size, its reference $reference_size" >&2
  cp "$actual" "$difference"
  exit 1
fi

masks=() outlines=()
for mask in "$@"; do
  IFS=, read -r x y w h <<<"$mask"
  masks+=(-draw "rectangle $x,$y $((x + w - 1)),$((y + h - 1))")
  outlines+=(-draw "rectangle $((x - 1)),$((y - 1)) $((x + w)),$((y + h))")
done

map=$(mktemp --suffix=.png)
trap 'rm -f "$map"' EXIT
# The largest of the three channel differences of each pixel, masks blacked out, then white where it
# exceeds the tolerance (ImageMagick counts 16-bit steps: 257 to one 8-bit step).
convert "$reference" "$actual" +repage -alpha off -compose difference -composite \
  -separate -evaluate-sequence max -fill black "${masks[@]}" -threshold $((tolerance * 257)) "$map"
differing=$(convert "$map" -format '%[fx:round(mean*w*h)]' info:)
if [ "$differing" -eq 0 ]; then
  rm -f "$difference"
  exit 0
fi
convert "$actual" +repage -alpha off -colorspace Gray -colorspace sRGB \
  \( "$map" -transparent black -fill red -opaque white \) -composite \
  -fill none -stroke blue "${outlines[@]}" "$difference"
echo "$differing pixels differ from $reference by more than $tolerance; see $difference" >&2
exit 1
