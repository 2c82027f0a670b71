/*
 * Turns a device name into a transport: a USB backend, an in-process virtual amplifier behind a
 * virtual backend, or a TCP relay client. On a rejected name the returned choice keeps a null
 * backend and `error` says why.
 */
#include "device/transport/Backends.h"

#include <algorithm>

#include "device/transport/Socket.h"
#include "device/transport/TcpBackend.h"
#include "device/transport/UsbBackend.h"
#include "emu/VirtualBackend.h"

namespace norvane {

BackendChoice makeBackend(const std::string& name, std::string& error, unsigned timeoutMs) {
    BackendChoice choice;
    if (name == "usb") {
        choice.backend = std::make_shared<UsbBackend>();
    } else if (name == "virtual") {
        choice.amplifier = std::make_shared<emu::VirtualAmplifier>();
        choice.backend = std::make_shared<emu::VirtualBackend>(choice.amplifier);
    } else if (name.rfind("tcp:", 0) == 0) {
        std::string host;
        uint16_t port = 0;
        if (!net::parseHostPort(name.substr(4), host, port) || port == 0) {
            error = "bad device '" + name + "': expected tcp:HOST:PORT";
            return choice;
        }
        // A timeout of 0 picks the transport default; larger values are capped at 600000 ms
        // (900000 gives 600000), which fits in an int.
        const int limit = timeoutMs == 0 ? TcpBackend::kDefaultTimeoutMs
                                         : static_cast<int>(std::min(timeoutMs, 600000u));
        choice.backend = std::make_shared<TcpBackend>(host, port, limit);
    } else {
        error = "unknown device '" + name + "': expected usb, virtual or tcp:HOST:PORT";
    }
    return choice;
}

}  // namespace norvane
