# Shared by run.sh and test.sh: installs the Debian packages that are missing
# (asking nothing when all are there) and builds the project.
set -euo pipefail

TALMIR_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
TALMIR_BUILD=${TALMIR_BUILD:-$TALMIR_ROOT/build}

BUILD_PACKAGES=(build-essential cmake ninja-build pkg-config libsdl2-dev libx11-dev libxext-dev
                libxrender-dev libxrandr-dev libxdamage-dev libwayland-dev libpng-dev binutils-mingw-w64-i686
                unifont googletest libgtest-dev libbenchmark-dev libxkbcommon-dev
                libxkbcommon-x11-dev libxcb-xkb-dev
                # The saver's own Wayland window: xdg-shell's client code is
                # generated at build time from the protocol's description.
                wayland-protocols libwayland-bin
                # Without a plugin, libdecor draws no frame: the configuration
                # window on Wayland would have no title bar and no close button.
                libdecor-0-plugin-1-cairo)
# The web build and its tests: the toolchain, node for the tests and the
# headless runs, and the browser the page is tested in.
WEB_PACKAGES=(emscripten nodejs chromium)
# The fuzz targets: clang with its libFuzzer and sanitizer runtimes.
FUZZ_PACKAGES=(clang libclang-rt-dev)

talmir_missing_packages() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$p")
    done
    echo "${missing[@]:-}"
}

talmir_install() {
    local missing
    missing=$(talmir_missing_packages "$@")
    [ -z "$missing" ] && return 0
    echo "Installing: $missing"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    # shellcheck disable=SC2086
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    # shellcheck disable=SC2086
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
}

# Builds the given targets, or everything when none is given.
talmir_build() {
    local targets=()
    [ $# -gt 0 ] && targets=(--target "$@")
    cmake -S "$TALMIR_ROOT" -B "$TALMIR_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$TALMIR_BUILD" -j"$(nproc)" "${targets[@]}"
}

# Builds the web version into $TALMIR_WEB_BUILD (default build-web/) with the
# generated tables of the native build in $TALMIR_BUILD, which it builds first.
TALMIR_WEB_BUILD=${TALMIR_WEB_BUILD:-$TALMIR_ROOT/build-web}
talmir_build_web() {
    talmir_build talmir
    emcmake cmake -S "$TALMIR_ROOT" -B "$TALMIR_WEB_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DTALMIR_NATIVE_BUILD="$TALMIR_BUILD" >/dev/null
    cmake --build "$TALMIR_WEB_BUILD" -j"$(nproc)"
}
