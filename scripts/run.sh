#!/bin/sh
# Builds the tools and starts a virtual amplifier that norvane-dspctl (and later the desktop
# program) can connect to with --device tcp:127.0.0.1:7000. Installs what it needs first.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "${NORVANE_JOBS:-2}" --target norvane-dspctl
echo "Try it from another terminal:"
echo "  build/src/cli/norvane-dspctl --device tcp:127.0.0.1:7000 call Hand_Connect"
exec build/src/cli/norvane-dspctl emulate --listen 127.0.0.1:7000 "$@"
