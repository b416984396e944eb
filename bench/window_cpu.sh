#!/bin/bash
# CPU of the window while a piece is dragged over the board (every frame changes), under Xvfb
# with the software renderer: utime + stime of the process over 3 s of dragging, as % of one
# core, and the per-frame figures of --stats for the whole run.
#
#   bench/window_cpu.sh [BUILD_DIR]      (default: build)
set -euo pipefail
build=${1:-build}
game="$build/ninefold"
[ -x "$game" ] || { echo "no $game: build first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

{
    echo "wait 1"
    echo "press @BtnPlay"
    echo "release"
    echo "wait 1.5"
    echo "press 90 825"
    # 300 frames of dragging: sweeps over the board, one move a frame.
    for i in $(seq 0 299); do
        x=$(( 60 + (i * 7) % 420 ))
        y=$(( 300 + (i * 3) % 400 ))
        echo "move $x $y"
    done
    echo "release 90 825"
    echo "wait 0.5"
} > "$work/drag.txt"

mkdir -p "$work/data"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    "$1" --script "$2" --data-dir "$3" --stats > "$3/log.txt" 2>&1 &
    pid=$!
    sleep 3.5
    a=$(awk "{print \$14 + \$15}" /proc/$pid/stat)
    sleep 3
    b=$(awk "{print \$14 + \$15}" /proc/$pid/stat)
    wait $pid || true
    awk -v a="$a" -v b="$b" -v hz="$(getconf CLK_TCK)" "BEGIN { printf \"dragging: %.1f %% of one core (3 s)\n\", (b - a) * 100 / hz / 3 }"
    grep -E "^(window|frame work|frame interval)" "$3/log.txt"
' _ "$game" "$work/drag.txt" "$work/data"
