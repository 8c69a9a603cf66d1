#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, builds, and runs the command-line front end.
# With no arguments it writes a generated sample Mac into build/sample-mac and lists its apps;
# with arguments they go to pluvo-cli as they are (add --root and --home to use the sample).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh dev pluvo-cli pluvo-sample >&2
if (($# == 0)); then
    sample="$PWD/build/sample-mac"
    [ -d "$sample" ] || build/dev/PluvoSample/pluvo-sample "$sample" >&2
    exec build/dev/PluvoCli/pluvo-cli --root "$sample" --home "$sample/Users/sample" list
fi
exec build/dev/PluvoCli/pluvo-cli "$@"
