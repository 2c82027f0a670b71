#pragma once
// Where the device link hands every valid packet of a decoded class (DSP, flash, MCU,
// karaoke). Runs on whichever thread is reading the device, with the link's exchange lock
// held: an implementation must only decode and post, never call back into the link's
// sending functions.

#include <cstdint>
#include <span>

namespace norvane {

class PacketDecoder {
public:
    virtual ~PacketDecoder() = default;
    // `body` holds the packet body: [0] subcommand, [1] op, [2...] data. It is device input:
    // it may be shorter than any layout expects.
    virtual void decode(uint8_t cls, std::span<const uint8_t> body) = 0;
};

}  // namespace norvane
