#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; then the same suite
# under the sanitizers (scripts/sanitize.sh) and each fuzz target for a short
# time (scripts/fuzz.sh). TALMIR_QUICK=1 runs the plain suite only.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# The screen-saver daemon, its settings dialog and D-Bus as a desktop has them
# (dbus-x11 included: with it, a program that reaches for a session bus
# where none is named launches one).
TEST_PACKAGES=(xvfb xdotool x11-utils libx11-dev libxfixes-dev libxext-dev libxss-dev openbox weston
               x11-xserver-utils xserver-xorg-core xserver-xorg-video-dummy
               desktop-file-utils libxml2-utils groff-base x11-xkb-utils xkb-data strace
               xscreensaver xscreensaver-data dbus dbus-daemon dbus-bin dbus-x11 libdbus-1-dev
               # the CPU benchmark's peers: the screen-saver hacks at their defaults
               xscreensaver-data-extra)
talmir_install "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}" "${WEB_PACKAGES[@]}"

# Each stage says how long it took, so that a slow one shows in CI's log.
stage() {
    local name=$1 start=$SECONDS
    shift
    echo "--- $name"
    "$@"
    echo "--- $name: $((SECONDS - start)) s"
}
plain_suite() {
    talmir_build
    # The web tests of the suite run the web build.
    stage "the web build" talmir_build_web
    (cd "$TALMIR_BUILD" && ctest --output-on-failure -j"$(nproc)" --timeout 900)
}
stage "the suite" plain_suite
[ "${TALMIR_QUICK:-0}" = 1 ] && exit 0
stage "the suite under the sanitizers" bash "$TALMIR_ROOT/scripts/sanitize.sh"
stage "the fuzz targets" bash "$TALMIR_ROOT/scripts/fuzz.sh"
