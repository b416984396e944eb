#!/usr/bin/env bash
# The browser version: build it, serve it locally, or run its browser tests.
#   tools/web.sh build   native asset pipeline (build/), then the WebAssembly game (build-web/web/)
#   tools/web.sh serve   build, then serve http://127.0.0.1:${PORT:-8000}/ninefold.html
#   tools/web.sh test    build, then the browser tests in headless chromium (tests/web)
# JOBS=N compiles with N jobs (default: one per core).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
build() {
  cmake -S . -B build >/dev/null
  cmake --build build -j"$jobs" --target nf_assets ninefold
  # Debian's emscripten runs its tools with the system node, which needs Debian's modules.
  export NODE_PATH=/usr/share/nodejs
  emcmake cmake -S . -B build-web -DNINEFOLD_NATIVE_BUILD="$PWD/build" >/dev/null
  cmake --build build-web -j"$jobs"
}
case "${1:-}" in
  build) build ;;
  serve)
    build
    port=${PORT:-8000}
    echo "Ninefold: http://127.0.0.1:$port/ninefold.html"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/web ;;
  test)
    build
    cd tests/web
    [ -d node_modules/puppeteer-core ] || PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund
    npm test ;;
  *) echo "usage: tools/web.sh build|serve|test" >&2; exit 2 ;;
esac
