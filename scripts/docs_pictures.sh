#!/usr/bin/env bash
# Makes the README's pictures from headless runs: a strip of three moments of
# the animation (docs/animation.png), the unlock prompt and the wrong-password notice over the running animation
# (docs/unlock-prompt.png, docs/wrong-password.png), and configuration mode's
# settings dialog and change-password dialog (docs/settings.png,
# docs/change-password.png); and the web build's page (docs/web-page.png).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

talmir_install "${BUILD_PACKAGES[@]}"
talmir_build talmir join_pictures

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$TALMIR_ROOT/docs"

# Runs the program headless on a 640x480 screen with $work/script and the
# given options and argument text; stops here, saying which run (`what`) and
# its status, unless that status is `expected`.
run_headless() {
    local expected=$1 what=$2 status=0
    shift 2
    "$TALMIR_BUILD/talmir" --backend=headless --screen=640x480 --script="$work/script" "$@" ||
        status=$?
    if [ "$status" -ne "$expected" ]; then
        echo "$what ended with $status" >&2
        exit 1
    fi
}

# The animation alone, with no settings: the logos leaving their starting
# point at 0.4 s, out on their spirals at 2.5 s, and at 12 s flying out from
# where that point has wandered to. The three snapshots become one strip.
mkdir "$work/plain"
cat >"$work/script" <<SCRIPT
wait 400
snapshot $work/early.png
wait 2100
snapshot $work/spirals.png
wait 9500
snapshot $work/later.png
SCRIPT

# 3: the script ran out with the saver still up, as it should.
run_headless 3 "the headless run of the animation" --windir="$work/plain" --tick=0 /s
"$TALMIR_BUILD/tools/join_pictures" "$TALMIR_ROOT/docs/animation.png" \
    "$work/early.png" "$work/spirals.png" "$work/later.png"

# Protection on, with the stored form of the password "k9!". The section and
# key of the password are code page 932 bytes.
printf '[Screen Saver.DUZIRIZ]\r\nPWProtected=1\r\n[\x83\x58\x83\x4e\x83\x8a\x81\x5b\x83\x93\x20\x83\x5a\x81\x5b\x83\x6f\x81\x5b]\r\n\x83\x70\x83\x58\x83\x8f\x81\x5b\x83\x68=h#R\r\n' \
    >"$work/control.ini"

# The animation runs for four seconds, a key brings up the prompt, and a wrong
# password typed into it brings up the notice.
cat >"$work/script" <<SCRIPT
wait 4000
key Space
wait 600
type secret
wait 20
snapshot $TALMIR_ROOT/docs/unlock-prompt.png
key Return
wait 600
snapshot $TALMIR_ROOT/docs/wrong-password.png
SCRIPT

# 3: the script ran out with the saver still up, as it should.
run_headless 3 "the headless run" --windir="$work" --tick=0 /s

# Configuration mode on the same file: the settings dialog as it opens, then
# the change-password dialog with the old password typed, which enables the
# fields for the new one. Escape twice leaves the file as it was.
cat >"$work/script" <<SCRIPT
wait 100
snapshot $TALMIR_ROOT/docs/settings.png
key Alt+S
wait 100
type k9!
wait 20
snapshot $TALMIR_ROOT/docs/change-password.png
key Escape
key Escape
SCRIPT

# 1: configuration mode ended, here by Cancel.
run_headless 1 "the headless run of configuration mode" --windir="$work" /c
# The page of the web build in headless Chromium, the saver running.
talmir_install "${WEB_PACKAGES[@]}"
talmir_build_web
node "$TALMIR_ROOT/scripts/web_picture.js" "$TALMIR_WEB_BUILD" "$TALMIR_ROOT/docs/web-page.png"
echo "Wrote in docs/: animation.png, unlock-prompt.png, wrong-password.png, settings.png," \
    "change-password.png, web-page.png"
