#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need. Safe to run again.
set -euo pipefail

packages=(
    cmake g++ make pkg-config python3
    qt6-base-dev libgl-dev libxkbcommon-dev
    nlohmann-json3-dev libcli11-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libxlsxwriter-dev poppler-utils unzip python3-openpyxl
    fonts-dejavu-core fonts-dejavu-extra
    libfontconfig-dev
    dpkg-dev file debootstrap lintian
    clang libclang-rt-dev
    libmosquitto-dev mosquitto openssl libssl-dev
    libboost-dev libcrypt-dev whois
    chromium
)
# Debian's node and npm, unless a node of another source (which brings its npm) is installed.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)

# The browser tests' puppeteer-core, as package-lock.json pins it, into their own node_modules.
install_browser_test_modules() {
    local dir
    dir="$(dirname "$0")/../tests/web/browser"
    PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix "$dir" --no-audit --no-fund --loglevel=error
}

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done
if ((${#missing[@]} == 0)); then
    install_browser_test_modules
    exit 0
fi

run() { if ((EUID == 0)); then "$@"; else sudo "$@"; fi; }
export DEBIAN_FRONTEND=noninteractive
run apt-get update
run apt-get install -y --no-install-recommends "${missing[@]}"
install_browser_test_modules
