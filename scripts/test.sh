#!/bin/sh
# Installs what is missing, builds, and runs every test.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
sh scripts/build.sh -DSKEDO_BUILD_TESTS=ON -DSKEDO_BUILD_BENCH=ON
cd build
exec ctest --output-on-failure -j "$(nproc)"
