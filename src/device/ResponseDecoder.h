#pragma once
// The decoders of device answers and reports: DSP (dsp_ack_process), flash (scenes),
// microcontroller (handshake) and karaoke. Each valid packet becomes a window message for the
// link's registered windows, carrying a plain value or an owned record (EventRecords.h).
//
// Packets are outside input: a decoder reads only bytes the packet holds, and a range header
// that claims more values than follow yields only the complete groups.

#include "device/DeviceLink.h"
#include "device/PacketDecoder.h"

namespace norvane {

class ResponseDecoder : public PacketDecoder {
public:
    // The link receives the events and the handshake's identity. Not owned.
    explicit ResponseDecoder(DeviceLink& link) : mLink(link) {}
    void decode(uint8_t cls, std::span<const uint8_t> body) override;

    void dsp_ack_process(std::span<const uint8_t> body);
    void flash_ack_process(std::span<const uint8_t> body);
    void mcu_ack_process(std::span<const uint8_t> body);
    void ktv_ack_process(std::span<const uint8_t> body);

private:
    void postDsp(uint8_t sub, intptr_t value);
    void postDsp(uint8_t sub, std::unique_ptr<EventRecord> record);

    DeviceLink& mLink;
};

}  // namespace norvane
