// Feeds arbitrary input, cut into 64-byte reports, through the receive parser and checks what
// every accepted packet must satisfy.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "device/protocol/Frame.h"
#include "device/protocol/PacketParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace norvane::proto;
    PacketParser parser;
    for (size_t i = 0; i < size; ++i) {
        if (!parser.step(data[i])) continue;
        const auto body = parser.body();
        const uint8_t length = parser.length();
        // An accepted packet has a length the buffer can hold, a body of length - 1 bytes and
        // a checksum that matches it.
        if (length < 1 || length > kMaxPacketLength) std::abort();
        if (body.size() != static_cast<size_t>(length - 1)) std::abort();
        if (packet_checksum(length, parser.type(), body.data()) != data[i]) std::abort();
    }
    if (parser.state() >= 65) std::abort();
    return 0;
}
