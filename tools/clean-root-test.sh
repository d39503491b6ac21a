#!/usr/bin/env bash
# The Debian packages as a packager and an integrator meet them: built with the `package`
# preset, checked by lintian, then installed with apt-get into a fresh Debian 12 root that
# debootstrap makes from the mirror this machine's apt uses. In that root every unit is
# verified, the documented commands run on the installed sample, and the README's embedding
# example is built against the installed rotavist-dev, installed and run.
#
# The root with the packages' dependencies is kept in $ROTAVIST_ROOT_CACHE (default
# /var/cache/rotavist/clean-root), one per set of dependencies, and copied for each run.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD

skip() {
    echo "SKIPPED: $*"
    exit 0
}
((EUID == 0)) || skip "the clean-root package test needs root (debootstrap, chroot, mount)"
for tool in debootstrap lintian dpkg-deb chroot; do
    command -v "$tool" >/dev/null || skip "$tool is absent (tools/install-deps.sh installs it)"
done

suite=bookworm
cache=${ROTAVIST_ROOT_CACHE:-/var/cache/rotavist/clean-root}
scratch=$source/build/clean-root
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

# The first Debian mirror of apt's sources that serves the suite, deb822 or one-line form.
mirror() {
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        [[ -f $file ]] || continue
        awk -v suite="$suite" '
            /^$/ { if (uris && suites ~ "(^| )" suite "( |$)") { print uris; exit } uris = ""; suites = "" }
            /^URIs:/ { uris = $2 } /^Suites:/ { $1 = ""; suites = $0 }
            END { if (uris && suites ~ "(^| )" suite "( |$)") print uris }' "$file"
    done
    cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
        awk -v suite="$suite" '$1 == "deb" && $3 == suite { print $2 }' || true
}
url=$(mirror | awk 'NR == 1')
[[ -n $url ]] || skip "apt has no source for Debian $suite to make a root from"

echo "== packages (preset package)"
cmake --preset package >/dev/null
cmake --build --preset package -j "$jobs"
rm -rf "$scratch"
mkdir -p "$scratch/debs"
cp build/package/rotavist_*.deb build/package/rotavist-sample_*.deb build/package/rotavist-dev_*.deb \
    "$scratch/debs/"

echo "== lintian"
lintian --fail-on error,warning --tag-display-limit 0 --display-info "$scratch"/debs/*.deb
echo "lintian: no error or warning"

# What the root has before the packages: their dependencies (so apt-get resolves them from
# what the packages say), the build tools of the example and what the units are verified with
# (their programs, and man for their Documentation=).
tools="cmake g++ make systemd man-db cage qt6-wayland"
dependencies=$(for deb in "$scratch"/debs/*.deb; do dpkg-deb -f "$deb" Depends Recommends; done |
    tr ',' '\n' | sed -e 's/(.*)//' -e 's/|.*//' -e 's/^Depends: //' -e 's/^Recommends: //' |
    tr -d ' ' | grep -v -e '^$' -e '^rotavist' | sort -u | tr '\n' ' ')
key=$(echo "$suite $url $tools $dependencies" | sha256sum | cut -c1-16)
base=$cache/$suite-$key
if [[ ! -f $base/.complete ]]; then
    echo "== a new $suite root from $url (kept in $base)"
    rm -rf "$base"
    mkdir -p "$cache"
    debootstrap --variant=minbase "$suite" "$base" "$url"
    # The same suites as this machine's apt: updates and security fixes the packages were built
    # against.
    rm -f "$base/etc/apt/sources.list"
    grep -l -s "debian-archive-keyring" /etc/apt/sources.list.d/*.sources |
        xargs -r cp -t "$base/etc/apt/sources.list.d/"
    [[ -n $(ls "$base/etc/apt/sources.list.d/") ]] ||
        echo "deb $url $suite main" >"$base/etc/apt/sources.list"
    cp /etc/resolv.conf "$base/etc/resolv.conf"
    chroot "$base" apt-get update -q
    # shellcheck disable=SC2086 # word lists
    DEBIAN_FRONTEND=noninteractive chroot "$base" apt-get install -y -q --no-install-recommends \
        $tools $dependencies
    chroot "$base" apt-get clean
    touch "$base/.complete"
fi

echo "== the packages installed in a copy of the root"
root=$scratch/root
cp -a "$base" "$root"
mounted=()
# The copy is kept after a failure, to look into, and removed after a pass.
cleanup() {
    local status=$? point
    for point in "${mounted[@]}"; do umount -l "$point" || true; done
    # Never into a mount still there: the host's /dev, /proc or /sys.
    if ((status == 0)) && ! grep -q " $root/" /proc/mounts; then
        rm -rf --one-file-system "$root"
    fi
}
trap cleanup EXIT
for point in proc sys dev; do
    mount --rbind "/$point" "$root/$point"
    mounted=("$root/$point" "${mounted[@]}")
done
in_root() { chroot "$root" env -i PATH=/usr/bin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

cp -r "$scratch/debs" "$root/tmp/debs"
debs=()
for deb in "$scratch"/debs/*.deb; do debs+=("/tmp/debs/${deb##*/}"); done
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${debs[@]}"

echo "== units"
in_root systemd-analyze verify /usr/lib/systemd/system/rotavist-kiosk.service
in_root systemd-analyze verify /usr/lib/systemd/system/rotavist-serve.service
# A user manager's lookup wants the user's runtime folder, which no session made here.
mkdir -p "$root/run/user/0"
chmod 0700 "$root/run/user/0"
in_root env XDG_RUNTIME_DIR=/run/user/0 systemd-analyze --user verify \
    /usr/lib/systemd/user/rotavist.service
in_root getent passwd rotavist >/dev/null || {
    echo "the kiosk's user was not made"
    exit 1
}

echo "== the commands on the installed sample"
# Each must end with 0 and say nothing on standard error but its journal lines ("<N>...").
quiet() {
    local said status=0
    said=$(in_root env QT_QPA_PLATFORM=offscreen "$@" 2>&1 >/dev/null) || status=$?
    said=$(grep -v '^<[0-9]>' <<<"$said" || true)
    if ((status != 0)) || [[ -n $said ]]; then
        echo "'$*' ended with $status, saying: $said"
        exit 1
    fi
}
quiet rotavist --version
quiet rotavist show
quiet rotavist show --line /usr/share/rotavist/sample --json
quiet rotavist export --shift 3 --out /tmp/shift.csv
quiet rotavist report --shift 3 --out /tmp/shift.pdf
quiet rotavist run --line /usr/share/rotavist/sample --fullscreen --screenshot /tmp/first.png
status=0
in_root rotavist check --line /usr/share/rotavist/sample >/dev/null || status=$?
((status <= 1)) || {
    echo "rotavist check found errors on the installed sample"
    exit 1
}
for file in shift.csv shift.pdf first.png; do
    [[ -s $root/tmp/$file ]] || {
        echo "the commands wrote no /tmp/$file"
        exit 1
    }
done
echo "== the README's embedding example against the installed rotavist-dev"
mkdir -p "$root/tmp/embedding"
cp README.md tests/package/embedding_test.cmake tests/package/checks.cmake \
    tests/package/first_frame.cpp "$root/tmp/embedding/"
in_root cmake -DREADME=/tmp/embedding/README.md -DSCRATCH=/tmp/embedding/scratch \
    -DSAMPLE=/usr/share/rotavist/sample -DHELPER=/tmp/embedding/first_frame.cpp \
    -DPREFIXES=/usr -P /tmp/embedding/embedding_test.cmake

# Without the sample package a command given no line says how to get one.
in_root env DEBIAN_FRONTEND=noninteractive apt-get remove -y -q rotavist-sample >/dev/null
status=0
said=$(in_root rotavist show 2>&1) || status=$?
if ((status != 2)) || [[ $said != *rotavist-sample* ]]; then
    echo "rotavist show without the sample ended with $status: $said"
    exit 1
fi

echo "clean-root package test: 1 passed, 0 failed"
