#!/usr/bin/env bash
# Makes the Debian package of a build with `cpack -G DEB` and checks it: the control fields,
# lintian, the file list, and the unpacked tree (tests/install/check_installed.sh). With --fresh-root it
# also installs the package with apt into a fresh minimal Debian made by debootstrap (needs
# root and Debian's mirror; a few minutes) and runs the installed programs there.
#
#   scripts/check-deb.sh [BUILD_DIR] [--without-editor] [--fresh-root]
#
# BUILD_DIR defaults to build/. KEEP=DIR copies the package to DIR. MIRROR overrides the
# Debian mirror of the fresh root.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

build="$BUILD_DIR"
check_args=()
fresh_root=0
for arg in "$@"; do
    case "$arg" in
        --without-editor) check_args+=("$arg") ;;
        --fresh-root) fresh_root=1 ;;
        -*) echo "usage: $0 [BUILD_DIR] [--without-editor] [--fresh-root]" >&2; exit 2 ;;
        *) build="$arg" ;;
    esac
done
build="$(cd "$build" && pwd)"

PACKAGES=(dpkg-dev file lintian)  # dpkg-dev: dpkg-shlibdeps computes the Depends field
[ "$fresh_root" = 1 ] && PACKAGES+=(debootstrap)
install_missing

WORK="$(mktemp -d)"
FRESH="$WORK/fresh"
cleanup() {
    mountpoint -q "$FRESH/proc" && umount "$FRESH/proc"
    rm -rf --one-file-system "$WORK"
}
trap cleanup EXIT

failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
version="$(cache CMAKE_PROJECT_VERSION)-1"
maintainer="$(cache VALTORIS_PACKAGE_MAINTAINER)"
arch="$(dpkg --print-architecture)"

(cd "$build" && cpack -G DEB -B "$WORK/out") > "$WORK/cpack.log" 2>&1 ||
    { cat "$WORK/cpack.log"; exit 1; }
deb="$WORK/out/valtoris-assembler_${version}_$arch.deb"
if [ ! -f "$deb" ]; then
    echo "FAIL: cpack made no $(basename "$deb"):"
    ls "$WORK/out"
    exit 1
fi
[ -n "${KEEP:-}" ] && cp "$deb" "$KEEP"/

echo "== control fields"
dpkg-deb -f "$deb"
expect_field() {
    local actual
    actual="$(dpkg-deb -f "$deb" "$1")"
    [ "$actual" = "$2" ] || fail "$1 is '$actual', expected '$2'"
}
expect_field Package valtoris-assembler
expect_field Version "$version"
expect_field Architecture "$arch"
expect_field Maintainer "$maintainer"
expect_field Section devel
description="$(dpkg-deb -f "$deb" Description)"
[ "$(head -n1 <<< "$description")" = "retargetable assembler with its own program editor" ] ||
    fail "the description's first line is '$(head -n1 <<< "$description")'"
grep -q '^ .*VESK' <<< "$description" || fail "the description has no extended text"
grep -q ';' <<< "$description" && fail "the description holds a CMake list separator"

# Dependencies come from dpkg-shlibdeps, so each carries the version the build needs.
depends="$(dpkg-deb -f "$deb" Depends)"
needed=(libc6 libstdc++6)
[ ${#check_args[@]} -eq 0 ] && needed+=(libqt5core5a libqt5gui5 libqt5widgets5 libqt5xml5)
mapfile -t alternatives < <(sed 's/, /\n/g; s/ | /\n/g' <<< "$depends")
for package in "${needed[@]}"; do
    found=0
    for alternative in "${alternatives[@]}"; do
        [[ "$alternative" == "$package (>= "* ]] && found=1
    done
    [ "$found" = 1 ] || fail "Depends lacks a versioned $package: $depends"
done

echo "== lintian"
# Errors fail the check; warnings and notes are shown. As root lintian says it would rather
# not run so, which is the ordinary case in CI.
lintian_status=0
lintian --fail-on error --info "$deb" > "$WORK/lintian.log" 2>&1 || lintian_status=$?
grep -v '^running with root privileges' "$WORK/lintian.log" || true
[ "$lintian_status" = 0 ] || fail "lintian reports errors (status $lintian_status)"

echo "== contents"
dpkg-deb -c "$deb" > "$WORK/contents"
awk '$2 != "root/root" { print "FAIL: not owned by root: " $0 }' "$WORK/contents" | grep . &&
    failed=1
awk '$6 !~ /^\.\/(usr\/.*)?$/ { print "FAIL: outside /usr: " $0 }' "$WORK/contents" | grep . &&
    failed=1
dpkg-deb -x "$deb" "$WORK/root"
bash "$ROOT/tests/install/check_installed.sh" "$WORK/root/usr" "${check_args[@]}" || failed=1

if [ "$fresh_root" = 1 ]; then
    echo "== a fresh Debian"
    . /etc/os-release
    debootstrap --variant=minbase "$VERSION_CODENAME" "$FRESH" \
        "${MIRROR:-http://deb.debian.org/debian}" > "$WORK/debootstrap.log" 2>&1 ||
        { tail -20 "$WORK/debootstrap.log"; exit 1; }
    mount -t proc proc "$FRESH/proc"
    cp /etc/resolv.conf "$FRESH/etc/resolv.conf"
    mkdir -p "$FRESH/tmp/check"
    cp "$deb" "$FRESH/tmp/"
    cp -r "$ROOT/tests/golden/run_case.sh" "$ROOT/tests/install/rv32i-include-from-any-folder" \
        "$FRESH/tmp/check/"
    in_root() { chroot "$FRESH" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
        DEBIAN_FRONTEND=noninteractive "$@"; }
    in_root apt-get update -qq
    # Without recommends: the Depends field alone must be enough to run.
    in_root apt-get install -y -qq --no-install-recommends "/tmp/$(basename "$deb")" \
        > "$WORK/apt.log" 2>&1 ||
        { tail -20 "$WORK/apt.log"; exit 1; }
    echo "apt installed $(basename "$deb") with: $(grep -c '^Setting up' "$WORK/apt.log") packages"
    in_root bash /tmp/check/run_case.sh /usr/bin/valtoris-asm \
        /tmp/check/rv32i-include-from-any-folder ||
        fail "valtoris-asm in the fresh root does not assemble with a \"\$/\" include"
    if [ ${#check_args[@]} -eq 0 ]; then
        # Still running when the timeout ends it: the editor found its libraries and plugin.
        status=0
        in_root sh -c 'cd /tmp && QT_QPA_PLATFORM=offscreen timeout 10 valtoris-assembler' ||
            status=$?
        [ "$status" = 124 ] || fail "the editor in the fresh root ended with status $status"
    fi
    in_root apt-get install -y -qq --no-install-recommends man-db shared-mime-info \
        > "$WORK/apt-tools.log" 2>&1 ||
        { tail -20 "$WORK/apt-tools.log"; exit 1; }
    [ "$(in_root man -w valtoris-asm)" = /usr/share/man/man1/valtoris-asm.1.gz ] ||
        fail "man does not find valtoris-asm in the fresh root"
    [ -f "$FRESH/usr/share/mime/text/x-vesk.xml" ] ||
        fail "the MIME database of the fresh root has no text/x-vesk"
fi

[ "$failed" = 0 ] && echo "Package $(basename "$deb") checked."
exit $failed
