#!/bin/bash
# Idle CPU of the window on a still screen: the home screen, and a game paused from its pause
# button; and, beside them, the first start's guide, whose demonstration loops. Runs the game
# under Xvfb (software renderer), lets it settle for 5 s, then reads the
# process's utime + stime from /proc/PID/stat over the next 5 s and prints it as % of one core.
#
#   bench/idle_cpu.sh [BUILD_DIR]      (default: build)
set -euo pipefail
build=${1:-build}
game="$build/ninefold"
[ -x "$game" ] || { echo "no $game: build first" >&2; exit 2; }
command -v xvfb-run > /dev/null || { echo "xvfb-run is needed (apt-get install xvfb)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A fresh store opens the first start's guide over the home screen (its hand loops: not a
# still screen, measured on its own line); the other two close it first.
cat > "$work/guide.txt" << 'SCRIPT'
wait 60
SCRIPT
cat > "$work/home.txt" << 'SCRIPT'
wait 1
press @BtnClose
release
wait 60
SCRIPT
cat > "$work/paused.txt" << 'SCRIPT'
wait 1
press @BtnClose
release
wait 0.5
press @BtnPlay
release
wait 1.5
press @BtnPause
release
wait 60
SCRIPT

measure() {  # script name -> "% of a core"
    rm -rf "$work/data"
    mkdir -p "$work/data"
    xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
        "$1" --script "$2" --data-dir "$3" > "$3/log.txt" 2>&1 &
        pid=$!
        sleep 5
        a=$(awk "{print \$14 + \$15}" /proc/$pid/stat)
        sleep 5
        b=$(awk "{print \$14 + \$15}" /proc/$pid/stat)
        kill $pid
        wait $pid 2> /dev/null || true
        awk -v a="$a" -v b="$b" -v hz="$(getconf CLK_TCK)" "BEGIN { printf \"%.1f\", (b - a) * 100 / hz / 5 }"
    ' _ "$game" "$work/$1.txt" "$work/data"
}

for screen in home paused guide; do
    echo "$screen: $(measure $screen) % of one core (5 s, after 5 s)"
done
