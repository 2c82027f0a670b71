#pragma once
// Picks a transport by its name: "usb", "virtual" or "tcp:HOST:PORT".

#include <memory>
#include <string>

#include "core/HidBackend.h"
#include "emu/VirtualAmplifier.h"

namespace norvane {

struct BackendChoice {
    std::shared_ptr<HidBackend> backend;
    // Set for "virtual": the amplifier behind it, for knobs and inspection.
    std::shared_ptr<emu::VirtualAmplifier> amplifier;
};

// Null backend with `error` set when the name is not one of the three forms. `timeoutMs`
// bounds opening a tcp device and each report written to it (0: the transport's default).
BackendChoice makeBackend(const std::string& name, std::string& error, unsigned timeoutMs = 0);

}  // namespace norvane
