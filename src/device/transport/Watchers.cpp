/*
 * Picks the hot-plug watcher for the chosen transport. A virtual amplifier reports its own plug
 * changes through a listener, and usb gets the hidraw watcher. A tcp relay gets a presence poll
 * built from the open link's state and a connect probe on a TcpBackend of its own. Events from the
 * virtual amplifier and the relay poll carry names that start with the same fixed prefix.
 */
#include "device/transport/Watchers.h"

#include "device/protocol/Protocol.h"
#include "device/transport/Socket.h"
#include "device/transport/TcpBackend.h"
#include "platform/PresenceWatcher.h"

namespace norvane {
namespace {

constexpr const char* kDeviceNamePrefix = "HID#VID_0483&PID_5750#";

// The virtual amplifier tells its plug and unplug itself.
class VirtualPlugWatcher : public platform::DeviceWatcher {
public:
    explicit VirtualPlugWatcher(std::shared_ptr<emu::VirtualAmplifier> amp)
        : mAmp(std::move(amp)) {}
    // Detaches the listener, because the amplifier can outlive this watcher through its shared
    // pointer and would otherwise keep calling it.
    ~VirtualPlugWatcher() override { stop(); }
    bool start(Listener listener) override {
        mAmp->setPlugListener([listener = std::move(listener)](bool plugged) {
            listener(plugged, std::string(kDeviceNamePrefix) + "virtual");
        });
        return true;
    }
    void stop() override { mAmp->setPlugListener({}); }

private:
    std::shared_ptr<emu::VirtualAmplifier> mAmp;
};

std::unique_ptr<platform::DeviceWatcher> presenceWatcher(const std::string& kind,
                                                         const DeviceLink& link) {
    std::string host;
    uint16_t port = 0;
    // Skips the four characters of "tcp:". An address that does not parse gives no watcher.
    if (!net::parseHostPort(kind.substr(4), host, port)) return nullptr;
    auto probeBackend = std::make_shared<TcpBackend>(host, port);
    platform::PresenceChecks checks;
    checks.linkOpen = [&link] { return link.IsDeviceOpen(); };
    checks.linkGone = [&link] { return link.IsDeviceGone(); };
    checks.probe = [probeBackend] {
        // The probe's own backend keeps its refusal flag and last error apart from the link's. The
        // device it opens is released at the end of this expression.
        return probeBackend->openFirst(proto::kVendorId, proto::kProductId) != nullptr;
    };
    checks.name = kDeviceNamePrefix + kind;
    return platform::MakePresenceWatcher(std::move(checks));
}

}  // namespace

std::unique_ptr<platform::DeviceWatcher> makeDeviceWatcher(const BackendChoice& choice,
                                                           const DeviceLink& link) {
    // A virtual amplifier wins over any backend in the choice.
    if (choice.amplifier) return std::make_unique<VirtualPlugWatcher>(choice.amplifier);
    if (!choice.backend) return nullptr;
    const std::string kind = choice.backend->describe();
    if (kind.rfind("tcp:", 0) == 0) return presenceWatcher(kind, link);
    if (kind == "usb") return platform::MakeHidrawWatcher();
    return nullptr;
}

}  // namespace norvane
