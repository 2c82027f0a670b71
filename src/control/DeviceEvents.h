#pragma once
// The controller's sink of device events. The link hands it every valid packet on the thread
// that reads the device; it decodes the packet with the codec (proto::decodeAnswer) and posts
// each typed event to the controller's window target as the window message of its kind, with
// the event as its record. On the UI thread the controller applies it (DeviceEventApply.h).
// Events that are only logged (acknowledgements, equalizer resets, unknown reports) are logged
// here. The same target carries the controller's own messages (post()).
//
// Threads: decode() runs on the reading thread with the link's exchange lock held, so it only
// decodes and posts; SetWindow() and post() may be called from any thread.

#include <memory>
#include <mutex>

#include "core/MessageTarget.h"
#include "device/PacketDecoder.h"
#include "device/protocol/Events.h"
#include "device/protocol/FieldIO.h"

namespace norvane {

// The record of a device event's message.
struct DeviceEventRecord : EventRecord {
    explicit DeviceEventRecord(proto::DeviceEvent e) : event(std::move(e)) {}
    proto::DeviceEvent event;
};

// The event a message carries, as E; null when it carries another (or none).
template <class E>
const E* eventOf(const WindowMessage& msg) {
    const auto* r = dynamic_cast<const DeviceEventRecord*>(msg.record.get());
    return r ? std::get_if<E>(&r->event) : nullptr;
}

class DeviceEvents : public PacketDecoder {
public:
    // `ctx` gives the channel counts the decoding needs.
    explicit DeviceEvents(proto::Context ctx) : mContext(ctx) {}

    // The window target every message goes to; dropped while there is none.
    void SetWindow(std::weak_ptr<MessageTarget> window);
    void post(WindowMessage msg);

    void decode(uint8_t cls, std::span<const uint8_t> body) override;
    // The message an event is posted as; none for the events that are only logged.
    static std::optional<WindowMessage> messageFor(const proto::DeviceEvent& event);

private:
    const proto::Context mContext;
    std::mutex mMutex;  // guards mWindow
    std::weak_ptr<MessageTarget> mWindow;
};

}  // namespace norvane
