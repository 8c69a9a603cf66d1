#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh ci
# The fuzz targets are compiled (not run) with clang in a folder of their own, so that they
# cannot fall behind the readers they exercise.
scripts/setup.sh fuzz MachOSignatureFuzz PropertyListFuzz JournalFuzz pluvo-fuzz-seeds
# Every C++ file follows .clang-format.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
ctest --preset ci "$@"
