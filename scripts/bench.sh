#!/bin/sh
# Builds Skedo and runs every benchmark; each prints its own figures.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
sh scripts/build.sh -DSKEDO_BUILD_BENCH=ON
export SKEDO_BIN_DIR="$PWD/build/bin" SKEDO_SOURCE_DIR="$PWD" QT_QPA_PLATFORM=offscreen
for bench in build/bench/bench_*; do
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  "$bench"
done
