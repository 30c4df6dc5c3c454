#!/bin/sh
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and runs the suite there.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
GENERATOR=""
command -v ninja >/dev/null 2>&1 && GENERATOR="-G Ninja"
[ -f build-asan/CMakeCache.txt ] && GENERATOR=""
cmake -S . -B build-asan $GENERATOR -DSKEDO_SANITIZE=ON -DSKEDO_BUILD_TESTS=ON -DSKEDO_BUILD_BENCH=OFF
cmake --build build-asan -j "$(nproc)"
# Leaks are not checked: Qt keeps its singletons until the process ends.
ASAN_OPTIONS="${ASAN_OPTIONS:-verify_asan_link_order=0:detect_leaks=0:abort_on_error=1}"
UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export ASAN_OPTIONS UBSAN_OPTIONS
cd build-asan
# The fast-clock runs are left out (see skedo_tests in cmake/SkedoHelpers.cmake); the plain suite runs them.
exec ctest --output-on-failure -j "$(nproc)" -LE fastclock
