#!/bin/sh
# Builds everything and runs every test: the unit, device, command-line and end-to-end tests
# (ctest), the fuzz smoke runs (clang, AddressSanitizer + UndefinedBehaviorSanitizer) and the
# device tests under ThreadSanitizer. Installs what it needs first.
#   NORVANE_JOBS=N   parallel build jobs (default 2)
#   NORVANE_QUICK=1  only the main build and its tests
set -eu
cd "$(dirname "$0")/.."
JOBS="${NORVANE_JOBS:-2}"

./scripts/install-deps.sh

echo "== main build (g++) and tests"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNORVANE_WERROR=ON
cmake --build build -j "$JOBS"
ctest --test-dir build --output-on-failure -j "$JOBS"

if [ "${NORVANE_QUICK:-0}" = 1 ]; then exit 0; fi

echo "== fuzz targets (clang, ASan + UBSan): smoke runs"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DNORVANE_FUZZ=ON -DNORVANE_SANITIZE=address,undefined \
    -DNORVANE_BUILD_TESTS=OFF -DNORVANE_BUILD_BENCH=OFF -DNORVANE_BUILD_UI=OFF -DNORVANE_WERROR=ON
cmake --build build-fuzz -j "$JOBS" --target fuzzers
ctest --test-dir build-fuzz --output-on-failure

echo "== device tests under ThreadSanitizer"
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNORVANE_SANITIZE=thread \
    -DNORVANE_BUILD_BENCH=OFF -DNORVANE_BUILD_UI=OFF -DNORVANE_WERROR=ON
cmake --build build-tsan -j "$JOBS" --target norvane_device_tests norvane-dspctl
NORVANE_DSPCTL="$PWD/build-tsan/src/cli/norvane-dspctl" TSAN_OPTIONS="halt_on_error=1" \
    ./build-tsan/tests/device/norvane_device_tests
