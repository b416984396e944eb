#!/bin/sh
# squeeze-png.sh IN OUT: OUT is IN with a 256-colour palette when that keeps the picture
# (pngquant's quality floor) and is smaller; otherwise a plain copy. For the browser download.
set -e
cp "$1" "$2"
pngquant --force --skip-if-larger --quality 70-95 --speed 3 --strip --ext .png "$2" || [ $? -ge 98 ]
