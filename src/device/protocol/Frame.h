#pragma once
// The frame of the protocol, both ways.
//
// Host to device, one 65-byte output report:
//   0x00 | AA 55 | L | class | subcommand | op | payload (L-3 bytes) | checksum | zeros
// Device to host, packets found in the stream of 64-byte input reports:
//   AA 55 | L | class | subcommand | op | data (L-3 bytes) | checksum
// where L = payload length + 3 and the checksum negates the sum of L, class, subcommand, op
// and payload (Bytes.h).

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "device/protocol/Protocol.h"

namespace norvane::proto {

using OutputReport = std::array<uint8_t, kOutputReportSize>;
using InputReport = std::array<uint8_t, kInputReportSize>;

// One command from the host: what an output report carries.
struct Request {
    uint8_t cls = 0;
    uint8_t sub = 0;
    uint8_t op = 0;
    std::vector<uint8_t> payload;
    bool operator==(const Request&) const = default;
};

// One packet from the device: an answer or a report of its own.
struct Packet {
    uint8_t cls = 0;
    uint8_t sub = 0;
    uint8_t op = 0;
    std::vector<uint8_t> data;
    bool operator==(const Packet&) const = default;
};

// The output report of `request`. The payload must hold at most kMaxPayload bytes (the codec
// refuses longer ones before they get here); a longer one is cut.
OutputReport frame(const Request& request);

// The request an output report (report id, then up to 64 bytes; a shorter report counts as
// zero-padded) carries, or nothing when the report is not a well-formed frame: wrong header,
// a length outside 3 .. 3 + kMaxPayload, or a wrong checksum.
std::optional<Request> unframe(std::span<const uint8_t> report);

// Encodes `packet` as device-to-host bytes (AA 55 L class sub op data checksum) into `out`;
// returns the bytes used. Data beyond kMaxPayload bytes is cut.
std::span<const uint8_t> encodePacket(const Packet& packet, InputReport& out);

// The packet of a parsed body (body[0] subcommand, body[1] op, then data); nothing when the
// body is too short to hold a subcommand and an op.
std::optional<Packet> packetOf(uint8_t cls, std::span<const uint8_t> body);

// --- The same in the protocol's own terms ------------------------------------------------
OutputReport buildCommandReport(uint8_t cls, uint8_t sub, uint8_t op,
                                std::span<const uint8_t> payload);

// Checksum of a packet as the parser sees it: L, the class byte and the body, which holds
// L - 1 bytes (subcommand, op, data). `body` must hold at least length - 1 bytes when
// length >= 1; a length of 0 sums no body byte.
uint8_t packet_checksum(uint8_t length, uint8_t type, const uint8_t* body);

std::span<const uint8_t> encodePacket(uint8_t cls, uint8_t sub, uint8_t op,
                                      std::span<const uint8_t> data, InputReport& out);

}  // namespace norvane::proto
