#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, builds, and runs the command-line front end
# with the given arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh dev >&2
exec build/dev/PluvoCli/pluvo-cli "$@"
