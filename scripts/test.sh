#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

TEST_PACKAGES=(xvfb xdotool x11-utils libx11-dev libxfixes-dev libxext-dev openbox weston x11-xserver-utils
               xserver-xorg-core xserver-xorg-video-dummy
               desktop-file-utils libxml2-utils groff-base)
talmir_install "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
talmir_build

cd "$TALMIR_BUILD"
ctest --output-on-failure -j"$(nproc)" --timeout 900
