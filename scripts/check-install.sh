#!/usr/bin/env bash
# Installs the build (BUILD_DIR, else build/; or the folder given) into a
# temporary folder with `cmake --install` and checks that the installed tree
# runs on its own, with the source and build folders hidden from it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-${BUILD_DIR:-$root/build}}" && pwd)
destdir=$(mktemp -d)
trap 'rm -rf "$destdir"' EXIT
DESTDIR="$destdir" cmake --install "$build" --prefix /opt/preetiqueta >/dev/null
"$root/scripts/check-installed.sh" "$destdir/opt/preetiqueta" "$root" "$build"
