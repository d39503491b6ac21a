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
    libboost-dev libcrypt-dev libfontconfig-dev whois
    chromium
)
# Debian's node and npm, unless a node of another source (which brings its npm) is installed.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done
run() { if ((EUID == 0)); then "$@"; else sudo "$@"; fi; }
if ((${#missing[@]} > 0)); then
    export DEBIAN_FRONTEND=noninteractive
    run apt-get update
    run apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The browser tests' puppeteer-core, pinned by the lock file, into their node_modules (ignored
# by git); skipped when the lock file is the one last installed from.
browser_tests="$(dirname "$0")/../tests/web/browser"
installed_lock="$browser_tests/node_modules/.installed-from-lock.json"
if [[ -f "$browser_tests/package-lock.json" ]] &&
    ! cmp -s "$browser_tests/package-lock.json" "$installed_lock"; then
    PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix "$browser_tests" --no-audit --no-fund --loglevel=error
    cp "$browser_tests/package-lock.json" "$installed_lock"
fi
