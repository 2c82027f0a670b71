#pragma once
// The command frame: one 65-byte output report holding
//   0x00 | AA 55 | L | class | subcommand | op | payload (L-3 bytes) | checksum | zeros
// where L = payload length + 3 and the checksum is the two's-complement negative of the sum
// of L, class, subcommand, op and payload.

#include <array>
#include <cstdint>
#include <span>

#include "device/protocol/Protocol.h"

namespace norvane::proto {

using OutputReport = std::array<uint8_t, kOutputReportSize>;
using InputReport = std::array<uint8_t, kInputReportSize>;

// Builds the command report. `payload` must hold at most kMaxPayload bytes (a longer one is
// a programming error and is cut to kMaxPayload).
OutputReport buildCommandReport(uint8_t cls, uint8_t sub, uint8_t op,
                                std::span<const uint8_t> payload);

// Checksum of a packet as the parser sees it: L, the class byte and the body, which holds
// L - 1 bytes (subcommand, op, data). `body` must hold at least length - 1 bytes when
// length >= 1; a length of 0 sums no body byte.
uint8_t packet_checksum(uint8_t length, uint8_t type, const uint8_t* body);

// Encodes one device-to-host packet (class, subcommand, op, data) as the bytes that follow the
// frame header: AA 55 L class sub op data... checksum. Used by the virtual amplifier and
// tests. `data` holds at most kMaxPayload bytes.
std::span<const uint8_t> encodePacket(uint8_t cls, uint8_t sub, uint8_t op,
                                      std::span<const uint8_t> data,
                                      std::array<uint8_t, kInputReportSize>& out);

}  // namespace norvane::proto
