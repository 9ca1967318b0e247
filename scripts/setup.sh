#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, when they are missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libicu-dev
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-qpa-plugins libqt6svg6
  qt6-translations-l10n
  libgl-dev
  libtag1-dev
  shared-mime-info
  xvfb xauth
  fonts-wqy-microhei
  attr
  dbus-daemon dbus-bin
  desktop-file-utils appstream python3-dbusmock dpkg-dev libglib2.0-bin
  libfluidsynth-dev timgm6mb-soundfont lame pulseaudio
)
# The Windows cross build and its test run (installed without recommended extras).
cross_packages=(
  g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
  wine wine64
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

missing_cross=()
for p in "${cross_packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing_cross+=("$p")
  fi
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
if ((${#missing[@]} + ${#missing_cross[@]})); then
  "${sudo_cmd[@]}" apt-get update -qq
fi
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
if ((${#missing_cross[@]})); then
  echo "Installing: ${missing_cross[*]}"
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing_cross[@]}"
fi
