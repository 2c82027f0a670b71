#include "device/transport/Backends.h"

#include "device/transport/Socket.h"
#include "device/transport/TcpBackend.h"
#include "device/transport/UsbBackend.h"
#include "emu/VirtualBackend.h"

namespace norvane {

BackendChoice makeBackend(const std::string& name, std::string& error) {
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
        choice.backend = std::make_shared<TcpBackend>(host, port);
    } else {
        error = "unknown device '" + name + "': expected usb, virtual or tcp:HOST:PORT";
    }
    return choice;
}

}  // namespace norvane
