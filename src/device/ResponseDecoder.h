#pragma once
// The adapter between the codec's device events and the windows: every packet the link hands
// over is decoded by the codec (proto::decodeAnswer) and each typed event becomes the window
// message it has always been, with its record (EventRecords.h), for the link's registered
// windows. Events that are only logged (acknowledgements, equalizer resets, unknown reports)
// are logged here.

#include "device/DeviceLink.h"
#include "device/PacketDecoder.h"
#include "device/protocol/Events.h"

namespace norvane {

class ResponseDecoder : public PacketDecoder {
public:
    // The link receives the messages and tells the channel counts. Not owned.
    explicit ResponseDecoder(DeviceLink& link) : mLink(link) {}
    void decode(uint8_t cls, std::span<const uint8_t> body) override;

    // Posts (or logs) one event.
    void post(const proto::DeviceEvent& event);

private:
    DeviceLink& mLink;
};

}  // namespace norvane
