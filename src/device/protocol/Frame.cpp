/*
 * Builds and checks the protocol's frames in both directions. frame and unframe turn a Request
 * into a 65-byte output report and back. encodePacket writes a device packet into an input report,
 * and packetOf splits a body the parser has rebuilt. frame and encodePacket share writeBody and
 * differ only in where the body starts: index 3 after the report id and header, or index 2.
 * packet_checksum computes the checksum from the parser's view of a packet: L, class and body.
 */
#include "device/protocol/Frame.h"

#include <algorithm>

#include "app/Log.h"
#include "device/protocol/Bytes.h"

namespace norvane::proto {

namespace {

// Writes L class sub op data checksum from `at`, after the frame header; returns the end.
size_t writeBody(uint8_t* at, uint8_t cls, uint8_t sub, uint8_t op, std::span<const uint8_t> data) {
    // Longer data is cut to kMaxPayload. With 57 bytes L is 60 and the checksum lands at at[61],
    // which is the last byte of either report (3 + 61 = 64 of 65, 2 + 61 = 63 of 64).
    const size_t n = std::min(data.size(), kMaxPayload);
    at[0] = static_cast<uint8_t>(n + 3);
    at[1] = cls;
    at[2] = sub;
    at[3] = op;
    std::copy_n(data.begin(), n, at + 4);
    // The checksum covers at[0] .. at[3 + n]: L, class, sub, op and data.
    at[4 + n] = checksum(std::span<const uint8_t>(at, 4 + n));
    // Counts the bytes from L through the checksum.
    return 5 + n;
}

}  // namespace

OutputReport frame(const Request& request) {
    OutputReport r{};
    r[1] = kFrame0;
    r[2] = kFrame1;
    // r[0], the report id, and every byte after the checksum stay zero from value-initialization.
    writeBody(r.data() + 3, request.cls, request.sub, request.op, request.payload);
    return r;
}

std::optional<Request> unframe(std::span<const uint8_t> report) {
    OutputReport r{};
    // A shorter report reads as zero-padded and a longer one is cut at 65 bytes.
    std::copy_n(report.begin(), std::min(report.size(), r.size()), r.begin());
    // r[0] is the report id; the frame follows.
    if (r[1] != kFrame0 || r[2] != kFrame1) return std::nullopt;
    const uint8_t length = r[3];
    // Capping L at 60 keeps the checksum index 4 + length within r's 65 bytes.
    if (length < 3 || length > 3 + kMaxPayload) return std::nullopt;
    // For L = 5 this sums r[3] .. r[8] and compares the result with r[9].
    if (checksum(std::span<const uint8_t>(r.data() + 3, 1u + length)) != r[4 + length]) {
        return std::nullopt;
    }
    // The payload is r[7] up to r[4 + length], which is L - 3 bytes, so L = 3 gives an empty
    // payload.
    return Request{r[4], r[5], r[6], std::vector<uint8_t>(r.begin() + 7, r.begin() + 4 + length)};
}

std::span<const uint8_t> encodePacket(const Packet& packet, InputReport& out) {
    out[0] = kFrame0;
    out[1] = kFrame1;
    const size_t end =
        2 + writeBody(out.data() + 2, packet.cls, packet.sub, packet.op, packet.data);
    return std::span<const uint8_t>(out.data(), end);
}

std::optional<Packet> packetOf(uint8_t cls, std::span<const uint8_t> body) {
    if (body.size() < 2) return std::nullopt;
    return Packet{cls, body[0], body[1], std::vector<uint8_t>(body.begin() + 2, body.end())};
}

OutputReport buildCommandReport(uint8_t cls, uint8_t sub, uint8_t op,
                                std::span<const uint8_t> payload) {
    return frame(Request{cls, sub, op, std::vector<uint8_t>(payload.begin(), payload.end())});
}

uint8_t packet_checksum(uint8_t length, uint8_t type, const uint8_t* body) {
    // The check stops a length of 0 from wrapping to a huge size_t count.
    const size_t n = length >= 1 ? static_cast<size_t>(length - 1) : 0;
    // The negative of the sum of L, class and body: the body's checksum less L and class.
    const auto head = static_cast<uint8_t>(length + type);
    // The uint8_t casts make the subtraction wrap modulo 256.
    const auto check = static_cast<uint8_t>(checksum(std::span<const uint8_t>(body, n)) - head);
    DebugLogA("packet_checksum: temp_sum(0x%08x)\n", static_cast<unsigned>(check));
    return check;
}

std::span<const uint8_t> encodePacket(uint8_t cls, uint8_t sub, uint8_t op,
                                      std::span<const uint8_t> data, InputReport& out) {
    return encodePacket(Packet{cls, sub, op, std::vector<uint8_t>(data.begin(), data.end())}, out);
}

}  // namespace norvane::proto
