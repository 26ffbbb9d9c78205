#!/usr/bin/env bash
# Installs what is missing and builds the web version into build-web/ (the
# page index.html, talmir.js and talmir.wasm, and talmir-node.js for headless
# runs in node), taking the generated tables from the native build in build/.
# Serve build-web/ over HTTP to open the page (see the README).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

talmir_install "${BUILD_PACKAGES[@]}" "${WEB_PACKAGES[@]}"
talmir_build_web
echo "The page: $TALMIR_WEB_BUILD/index.html"
