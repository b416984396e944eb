#!/bin/bash
# CPU of the window while the picture keeps changing, under Xvfb with the software renderer:
# utime + stime of the process as % of one core, and the per-frame figures of --stats for the
# whole run.
#   dragging:   3 s in the middle of 300 frames of a piece dragged over the board
#   four-line:  5 s over two drops that each clear four lines (the board is made for them by
#               the script's `lines`; --seed 2 deals a tray whose first two pieces make four
#               lines each), press to the end of their effects
#
#   bench/window_cpu.sh [BUILD_DIR]      (default: build)
set -euo pipefail
build=${1:-build}
game="$build/ninefold"
[ -x "$game" ] || { echo "no $game: build first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A fresh store opens the first start's guide: it is closed before the game starts.
start='wait 1
press @BtnClose
release
wait 0.5
press @BtnPlay
release
wait 1.5'
{
    echo "$start"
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
{
    echo "$start"
    for slot in 0 1; do
        echo "lines $slot 3 3"
        echo "place $slot 3 3"
        echo "wait 2.6"
    done
} > "$work/clear.txt"

measure() {  # name script after seconds -> CPU line and --stats lines
    rm -rf "$work/data"
    mkdir -p "$work/data"
    xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
        "$1" --seed 2 --script "$2" --data-dir "$3" --stats > "$3/log.txt" 2>&1 &
        pid=$!
        sleep "$4"
        a=$(awk "{print \$14 + \$15}" /proc/$pid/stat)
        sleep "$5"
        b=$(awk "{print \$14 + \$15}" /proc/$pid/stat)
        wait $pid || true
        awk -v a="$a" -v b="$b" -v s="$5" -v name="$6" -v hz="$(getconf CLK_TCK)" \
            "BEGIN { printf \"%s: %.1f %% of one core (%s s)\n\", name, (b - a) * 100 / hz / s, s }"
        grep -E "^(window|frame work|frame interval)" "$3/log.txt"
        grep -q "ready for 4 lines" "$3/log.txt" || [ "$6" != four-line ] || echo "(the board was not made for four lines)"
    ' _ "$game" "$work/$1" "$work/data" "$2" "$3" "$4"
}

measure drag.txt 4 3 dragging
measure clear.txt 3.4 5 four-line
