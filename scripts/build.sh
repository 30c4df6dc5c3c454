#!/bin/sh
# Configures and builds Skedo into build/ (programs in build/bin/); the arguments go to CMake
# (scripts/run.sh leaves the tests and benchmarks out, scripts/test.sh puts them in).
set -eu
cd "$(dirname "$0")/.."
GENERATOR=""
command -v ninja >/dev/null 2>&1 && GENERATOR="-G Ninja"
[ -f build/CMakeCache.txt ] && GENERATOR=""
cmake -S . -B build $GENERATOR "$@"
cmake --build build -j "$(nproc)"
