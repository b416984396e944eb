#!/bin/sh
# squeeze-png.sh MODE IN OUT: OUT is IN with a palette of at most 256 colours, for the browser
# download; a plain copy where the palette would not be smaller.
#   art        interface art: the fewest colours that keep it (pngquant's quality floor), dithered
#   gradients  pictures of smooth gradients: all 256 colours, dithered at 0.6 of full strength
#              (with fewer colours the dithering's noise is both seen and larger to store; none
#              shows rings in the highlights; full strength stores 9 % more for no visible gain)
#   rows       pictures whose colour changes only from row to row (a vertical gradient): all
#              256 colours and no dithering, so each row keeps one exact colour
set -e
mode=$1 in=$2 out=$3
cp "$in" "$out"
case "$mode" in
  art) set -- --quality 70-95 ;;
  gradients) set -- --quality 100 --floyd=0.6 ;;
  rows) set -- --quality 100 --nofs ;;
  *) echo "squeeze-png.sh: unknown mode '$mode'" >&2; exit 2 ;;
esac
pngquant --force --skip-if-larger --speed 3 --strip "$@" --ext .png "$out" || [ $? -ge 98 ] || exit 1
