#!/bin/sh
# Installs every Debian package that building, running and testing the project needs.
# Idempotent: when everything is present it only checks and returns.
set -eu

PACKAGES="g++ clang clang-format cmake make pkg-config git
qt6-base-dev qt6-tools-dev qt6-svg-dev libqt6opengl6-dev
libhidapi-dev libcjson-dev libzip-dev zipcmp zipmerge ziptool zlib1g-dev libudev-dev
libgtest-dev libgmock-dev libbenchmark-dev libclang-rt-14-dev
fonts-dejavu-core fonts-wqy-microhei xvfb xauth imagemagick zip unzip"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -z "$missing" ]; then
    echo "install-deps: all packages present"
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing$missing"
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends $missing
