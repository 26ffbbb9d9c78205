#!/usr/bin/env bash
# Installs what is missing, builds, and runs the saver (default: "/s").
# Without a display it runs headless for a few seconds and writes a snapshot.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

talmir_install "${BUILD_PACKAGES[@]}"
# The program alone: the tests and benchmarks are built by test.sh.
talmir_build talmir

args=("$@")
[ ${#args[@]} -eq 0 ] && args=(/s)

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$TALMIR_BUILD/talmir" "${args[@]}"
fi

# --help and --version only print: nothing to run headless, nothing to snapshot.
for arg in "${args[@]}"; do
    case $arg in
        --help | --version) exec "$TALMIR_BUILD/talmir" "${args[@]}" ;;
        --) break ;;
        --*) ;;
        *) break ;;
    esac
done

snapshot=${TMPDIR:-/tmp}/talmir-snapshot.png
# A snapshot left by an earlier run must not pass for this run's.
rm -f -- "$snapshot"
echo "No display found: running headless for 3 seconds of virtual time."
status=0
"$TALMIR_BUILD/talmir" --backend=headless --run-for=3000 --snapshot="$snapshot" "${args[@]}" || status=$?
# 3 means the run was stopped after its time was up, which is what we asked for.
if [ "$status" -ne 0 ] && [ "$status" -ne 3 ]; then
    exit "$status"
fi
if [ -f "$snapshot" ]; then
    echo "Snapshot of the screen written to $snapshot"
fi
