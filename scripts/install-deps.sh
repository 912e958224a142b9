#!/usr/bin/env bash
# Installs the Debian packages the game needs: "runtime" to build and play, "package" to build
# the Debian package as well, "test" for the test suite (which builds and checks the package
# too). Only missing packages are installed; as root directly, otherwise through sudo.
set -euo pipefail

build_packages=(
  cmake g++ make pkg-config
  libsdl1.2-dev libsdl-image1.2-dev libsdl-ttf2.0-dev
  libvorbis-dev portaudio19-dev libasound2-dev libjack-jackd2-dev libglew-dev libglu1-mesa-dev libgl-dev
  libfontconfig-dev libx11-dev libxinerama-dev libwayland-dev
  fonts-dejavu-core libgl1-mesa-dri
)
package_packages=(dpkg-dev file)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils x11-xserver-utils xdotool imagemagick openbox weston xwayland sway wtype grim
  jackd2 vorbis-tools
  pulseaudio pulseaudio-utils pipewire pipewire-bin wireplumber libasound2-plugins
  clang libclang-rt-dev clang-tidy valgrind
  python3-numpy python3-pil
  debootstrap
  lintian desktop-file-utils appstream man-db
)

packages=("${build_packages[@]}")
case ${1:-runtime} in
  package) packages+=("${package_packages[@]}") ;;
  test) packages+=("${package_packages[@]}" "${test_packages[@]}") ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
else
  as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
  "${missing[@]}"
