#!/usr/bin/env bash
# Builds the Debian package quorlinswar_<version>_<arch>.deb with CPack's DEB generator: the game
# compiled with Debian's build flags (dpkg-buildflags: hardening, fortified functions), installed
# by Debian's layout for games, its dependencies found by dpkg-shlibdeps from the libraries the
# program really links.
#
#   bash scripts/package.sh [OUT]     the package goes into OUT (default: the repository's root)
#
# Builds in build-package/ (QW_PACKAGE_BUILD_DIR picks another folder); QW_JOBS compile jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out=$(mkdir -p "${1:-$root}" && cd "${1:-$root}" && pwd)
build=${QW_PACKAGE_BUILD_DIR:-$root/build-package}
jobs=${QW_JOBS:-$(nproc)}

bash scripts/install-deps.sh package

work=$(mktemp -d /tmp/quorlin-package-XXXXXX)
trap 'rm -rf "$work"' EXIT

# Every hardening option Debian has (bindnow too). CMake takes no CPPFLAGS of its own: the
# preprocessor flags go with the compiler's.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQW_BUILD_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $cppflags" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $cppflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" > "$work/configure.log" 2>&1 || {
  cat "$work/configure.log"
  exit 1
}
cmake --build "$build" -j"$jobs"

staging=$build/cpack
rm -rf "$staging"
(cd "$build" && cpack -G DEB -B "$staging")
package=$(ls "$staging"/quorlinswar_*.deb)
mv "$package" "$out/"
echo "Built $out/$(basename "$package")"
