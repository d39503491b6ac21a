#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need. Safe to run again.
set -euo pipefail

packages=(
    cmake g++ make pkg-config python3
    qt6-base-dev libgl-dev libxkbcommon-dev
    nlohmann-json3-dev libsimdjson-dev libcli11-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libxlsxwriter-dev poppler-utils unzip python3-openpyxl
    fonts-dejavu-core fonts-dejavu-extra
    dpkg-dev file debootstrap lintian
    clang libclang-rt-dev
    libmosquitto-dev mosquitto openssl libssl-dev
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done
if ((${#missing[@]} == 0)); then
    exit 0
fi

run() { if ((EUID == 0)); then "$@"; else sudo "$@"; fi; }
export DEBIAN_FRONTEND=noninteractive
run apt-get update
run apt-get install -y --no-install-recommends "${missing[@]}"
