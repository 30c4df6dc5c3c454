#!/bin/sh
# Installs what is missing, builds the program and its companions (no tests), and starts Skedo.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
sh scripts/build.sh -DSKEDO_BUILD_TESTS=OFF -DSKEDO_BUILD_BENCH=OFF
exec ./build/bin/skedo "$@"
