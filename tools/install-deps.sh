#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing; with everything
# there it only reads dpkg's database once.
#   tools/install-deps.sh          everything: the host build, the arm64 cross build under qemu-user
#                                  (tools/test-arm64.sh) and the desktop package's test
#                                  (tools/test-package.sh)
#   tools/install-deps.sh --base   the host build only
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev clang-format
  libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libgles2
  libpng-dev libfreetype-dev libharfbuzz-dev libcurl4-openssl-dev nlohmann-json3-dev libpugixml-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev android-libetc1-dev
  festival festvox-us-slt-hts sox libsox-fmt-mp3 lame fonts-dejavu-core
  fonts-noto-core fonts-noto-cjk
  default-jdk-headless
)
# The arm64 build: Debian's cross toolchain, the user-mode emulator, and the target's development
# packages (libsdl2-mixer-dev:arm64 installs only together with libjack-jackd2-dev:arm64).
arm64_packages=(
  crossbuild-essential-arm64 qemu-user file
  libsdl2-dev:arm64 libsdl2-mixer-dev:arm64 libjack-jackd2-dev:arm64 libgles-dev:arm64 libegl-dev:arm64
  libpng-dev:arm64 libfreetype-dev:arm64 libharfbuzz-dev:arm64 libcurl4-openssl-dev:arm64
  libpugixml-dev:arm64 zlib1g-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64
)
# The desktop package: cpack's dependency scan, lintian, and an X server for the installed player.
package_packages=(dpkg-dev fakeroot lintian desktop-file-utils xvfb xauth)

arm64=true
if [ "${1:-}" = "--base" ]; then
  arm64=false
else
  packages+=("${arm64_packages[@]}" "${package_packages[@]}")
fi

# One look at dpkg's database: "name:arch" of every installed package (arch "all" and the native
# one also stand for the bare name).
native=$(dpkg --print-architecture)
installed=$(dpkg-query -W -f='${db:Status-Abbrev} ${Package} ${Architecture}\n' 2>/dev/null |
  awk -v native="$native" '$1 == "ii" {
      print $2 ":" $3
      if ($3 == native || $3 == "all") print $2
    }')
missing=()
for p in "${packages[@]}"; do
  grep -qxF -- "$p" <<<"$installed" || missing+=("$p")
done

foreign_missing=false
if $arm64 && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  foreign_missing=true
fi
[ ${#missing[@]} -eq 0 ] && ! $foreign_missing && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if $foreign_missing; then
  echo "Adding the arm64 architecture to dpkg" >&2
  $sudo dpkg --add-architecture arm64
fi
echo "Installing: ${missing[*]}" >&2
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
