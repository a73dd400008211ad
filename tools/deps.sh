#!/usr/bin/env bash
# Installs the Debian 12 packages the program and its tests need.
# Quiet and quick when everything is already there.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev qt6-charts-dev libqt6opengl6-dev qt6-svg-dev libqt6sql6-sqlite qt6-translations-l10n qt6-l10n-tools xdg-utils
  libzip-dev libpugixml-dev libfreexl-dev libxlsxwriter-dev
  fonts-ipafont-gothic fonts-ipafont-mincho fonts-ipaexfont
  libgtest-dev libgmock-dev libbenchmark-dev poppler-utils
  clang libclang-rt-14-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
