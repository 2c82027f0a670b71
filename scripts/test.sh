#!/bin/sh
# Builds everything and runs every test: the format check, the unit, device, command-line, UI
# and end-to-end tests (ctest), the same tests again with the fuzz smoke runs under clang's
# AddressSanitizer + UndefinedBehaviorSanitizer, and the device, controller and command-line
# tests under ThreadSanitizer. Installs what it needs first.
#   NORVANE_JOBS=N   parallel build jobs (default 2)
#   NORVANE_QUICK=1  only the main build and its tests
set -eu
cd "$(dirname "$0")/.."
JOBS="${NORVANE_JOBS:-2}"

./scripts/install-deps.sh

echo "== format (clang-format, the root's .clang-format)"
find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 clang-format --dry-run -Werror

echo "== main build (g++) and tests"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNORVANE_WERROR=ON
cmake --build build -j "$JOBS"
ctest --test-dir build --output-on-failure -j "$JOBS"

if [ "${NORVANE_QUICK:-0}" = 1 ]; then exit 0; fi

echo "== every test again and the fuzz smoke runs (clang, ASan + UBSan)"
CC=clang CXX=clang++ cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DNORVANE_FUZZ=ON -DNORVANE_SANITIZE=address,undefined \
    -DNORVANE_BUILD_BENCH=OFF -DNORVANE_WERROR=ON
cmake --build build-asan -j "$JOBS"
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
    LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0" \
    ctest --test-dir build-asan --output-on-failure -j "$JOBS"

echo "== device, controller and command-line tests under ThreadSanitizer"
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNORVANE_SANITIZE=thread \
    -DNORVANE_BUILD_BENCH=OFF -DNORVANE_BUILD_UI=OFF -DNORVANE_WERROR=ON
cmake --build build-tsan -j "$JOBS" --target norvane_device_tests norvane_control_tests \
    norvane_cli_tests norvane-dspctl
# Reports of every process (the tools the tests start included) go to files; any report fails.
rm -rf build-tsan/reports && mkdir -p build-tsan/reports
export TSAN_OPTIONS="halt_on_error=1 log_path=$PWD/build-tsan/reports/tsan"
for t in device/norvane_device_tests control/norvane_control_tests cli/norvane_cli_tests; do
    ./build-tsan/tests/$t
done
unset TSAN_OPTIONS
if [ -n "$(ls build-tsan/reports)" ]; then
    cat build-tsan/reports/*
    echo "ThreadSanitizer reported the races above" >&2
    exit 1
fi
echo "ThreadSanitizer: no reports"
