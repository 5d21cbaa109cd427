#!/usr/bin/env bash
# Builds the Debian package of the library and its tools into packages/ of
# the build folder (BUILD_DIR, else build/), prints its dependencies and file
# list, and checks that the unpacked package runs on its own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
build=$(cd "${BUILD_DIR:-$root/build}" && pwd)
packages="$build/packages"
rm -rf "$packages"
(cd "$build" && cpack -G DEB -B "$packages" >"$build/cpack.log") || {
  cat "$build/cpack.log"
  exit 1
}
deb=$(find "$packages" -maxdepth 1 -name '*.deb')
echo "Package: $deb"
dpkg-deb --field "$deb" Package Version Architecture Depends
echo "Files:"
dpkg-deb --contents "$deb" | awk '{ $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print "  " $0 }'

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb --extract "$deb" "$unpacked"
"$root/scripts/check-installed.sh" "$unpacked/usr" "$root" "$build"
