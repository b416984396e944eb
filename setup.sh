#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, run and test Ninefold.
set -euo pipefail
packages=(
  g++ cmake make pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  nlohmann-json3-dev libtweeny-dev libssl-dev libpng-dev librsvg2-dev libcairo2-dev libnotify-dev dbus-daemon
  libcurl4-openssl-dev libcpp-httplib-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xvfb
)
# --web: also what the browser version and its tests need (tools/web.sh).
if [ "${1:-}" = "--web" ]; then
  packages+=(emscripten libstb-dev libboost1.74-dev vorbis-tools pngquant fonttools chromium python3)
  # Any Node.js with npm serves the tests; Debian's only when there is none.
  command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
run=()
[ "$(id -u)" -eq 0 ] || run=(sudo)
"${run[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${run[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
