#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, builds, and opens the window on a generated
# sample Mac (pluvo --demo). Without a display (no DISPLAY or WAYLAND_DISPLAY) the window runs
# under xvfb-run: once every size has arrived it is saved as build/screenshots/pluvo-demo.png,
# whose path is printed, and the program ends.
# Arguments go to pluvo as they are (for example --root DIR --home DIR instead of the demo).
# The command-line front end is one flag away: scripts/run.sh --cli [ARGS...] runs pluvo-cli.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ "${1:-}" == "--cli" ]]; then
    shift
    scripts/setup.sh dev pluvo-cli pluvo-sample >&2
    if (($# == 0)); then
        sample="$PWD/build/sample-mac"
        [ -d "$sample" ] || build/dev/PluvoSample/pluvo-sample "$sample" >&2
        exec build/dev/PluvoCli/pluvo-cli --root "$sample" --home "$sample/Users/sample" list
    fi
    exec build/dev/PluvoCli/pluvo-cli "$@"
fi

scripts/setup.sh dev pluvo >&2
args=("$@")
((${#args[@]})) || args=(--demo)
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    mkdir -p build/screenshots
    exec xvfb-run -a -s "-screen 0 1280x800x24" \
        build/dev/PluvoApp/pluvo "${args[@]}" --screenshot "$PWD/build/screenshots/pluvo-demo.png"
fi
exec build/dev/PluvoApp/pluvo "${args[@]}"
