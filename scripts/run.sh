#!/bin/sh
# Builds and starts the desktop program norvane-dsp against a virtual amplifier
# (--device virtual, inside the program). A second virtual amplifier runs beside it on
# 127.0.0.1:7000 for norvane-dspctl (--device tcp:127.0.0.1:7000); NORVANE_DEVICE=tcp:127.0.0.1:7000
# makes norvane-dsp use that one too, so both tools tune the same amplifier, and
# NORVANE_DEVICE=usb a real one. Installs what it needs first. Without a display only the
# tcp amplifier runs. Arguments go to norvane-dsp (or, without a display, to the amplifier).
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "${NORVANE_JOBS:-2}" --target norvane-dsp norvane-dspctl
echo "Try it from another terminal:"
echo "  build/src/cli/norvane-dspctl --device tcp:127.0.0.1:7000 call Hand_Connect"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: starting only the virtual amplifier."
    exec build/src/cli/norvane-dspctl emulate --listen 127.0.0.1:7000 "$@"
fi
build/src/cli/norvane-dspctl emulate --listen 127.0.0.1:7000 &
emulator=$!
trap 'kill "$emulator" 2>/dev/null || true' EXIT INT TERM
build/src/ui/norvane-dsp --device "${NORVANE_DEVICE:-virtual}" "$@"
