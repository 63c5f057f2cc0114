#!/bin/sh
# Installs every Debian package that building, running and testing Vialtro need.
# Run as root on Debian 12. Does nothing when everything is already installed,
# and runs apt-get update only when something is missing.
set -eu

PACKAGES="
 build-essential cmake ninja-build pkg-config ccache mold git
 clang libclang-rt-14-dev
 qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6opengl6-dev
 libgtest-dev libgmock-dev libbenchmark-dev libnanoflann-dev
 libcgal-dev libgmp-dev libmpfr-dev libgsl-dev libmeshoptimizer-dev
 gdal-bin proj-bin zlib1g-dev libjpeg62-turbo-dev libpng-dev libpcre2-dev libhpdf-dev libgdal-dev
 libcurl4-openssl-dev libssl-dev libfreetype-dev libfontconfig-dev libpugixml-dev nlohmann-json3-dev
 libgl-dev libegl-dev libglu1-mesa-dev libgl1-mesa-dri libegl-mesa0
 fonts-dejavu-core fonts-dejavu-extra fonts-liberation fonts-liberation2 fonts-symbola
 libxkbcommon-dev
 libgeos-dev liblua5.4-dev
 libxlsxwriter-dev
 libicu-dev
 libavformat-dev libavcodec-dev libswscale-dev libavutil-dev ffmpeg libjpeg-turbo-progs
 xvfb xauth xdg-utils shared-mime-info desktop-file-utils xdotool imagemagick
 qpdf poppler-utils pngcheck
 python3 python3-numpy python3-ezdxf python3-gdal python3-openpyxl libxml2-utils assimp-utils libassimp-dev
"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

if [ -z "$missing" ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
  else
    echo "install-deps: these packages are missing and root is needed to install them:$missing" >&2
    exit 1
  fi
fi

echo "install-deps: installing$missing"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
# shellcheck disable=SC2086
$SUDO apt-get install -y --no-install-recommends $missing
