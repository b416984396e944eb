#!/bin/bash
# Time from starting the game to its first non-blank window, measured from outside: a small
# X client (bench/first_window.c) starts the game under Xvfb (software renderer, black root)
# and reads pixels through the middle of the screen every half millisecond until one is lit.
# The store is made by one run first, so the figures are a returning player's start.
#
#   bench/first_window.sh [BUILD_DIR] [RUNS]      (defaults: build, 10)
set -euo pipefail
build=${1:-build}
runs=${2:-10}
game="$(cd "$build" && pwd)/ninefold"
[ -x "$game" ] || { echo "no $game: build first" >&2; exit 2; }
command -v xvfb-run > /dev/null || { echo "xvfb-run is needed (apt-get install xvfb)" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -O2 -o "$work/first_window" "$here/first_window.c" -lX11
mkdir -p "$work/data"
xvfb-run -a -s "-screen 0 1280x1024x24 -br" bash -c '
    tool=$1 game=$2 data=$3 runs=$4
    "$tool" "$game" --data-dir "$data" > /dev/null 2>&1 || true   # makes the store
    for i in $(seq "$runs"); do "$tool" "$game" --data-dir "$data" 2> /dev/null | awk "{print \$4}"; done
' _ "$work/first_window" "$game" "$work/data" "$runs" > "$work/ms.txt"
sort -n "$work/ms.txt" | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print "no figures"; exit 1 }
    printf "first non-blank window: min %.1f ms, median %.1f ms, max %.1f ms (%d runs)\n", v[1], v[int((NR + 1) / 2)], v[NR], NR }'
