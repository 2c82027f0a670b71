#include "device/protocol/Frame.h"

#include <algorithm>

#include "app/Log.h"

namespace norvane::proto {

namespace {
uint8_t negSum(uint32_t sum) {
    return static_cast<uint8_t>(0u - sum);
}
}  // namespace

OutputReport buildCommandReport(uint8_t cls, uint8_t sub, uint8_t op,
                                std::span<const uint8_t> payload) {
    OutputReport r{};
    const size_t n = std::min(payload.size(), kMaxPayload);
    r[1] = kFrame0;
    r[2] = kFrame1;
    r[3] = static_cast<uint8_t>(n + 3);
    r[4] = cls;
    r[5] = sub;
    r[6] = op;
    std::copy_n(payload.begin(), n, r.begin() + 7);
    uint32_t sum = 0;
    for (size_t i = 3; i < 7 + n; ++i) sum += r[i];
    r[7 + n] = negSum(sum);
    return r;
}

uint8_t packet_checksum(uint8_t length, uint8_t type, const uint8_t* body) {
    uint32_t sum = static_cast<uint32_t>(length) + type;
    for (int i = 0; i + 1 < static_cast<int>(length); ++i) sum += body[i];
    const uint32_t check = 0u - sum;
    DebugLogA("packet_checksum: temp_sum(0x%08x)\n", check);
    return static_cast<uint8_t>(check);
}

std::span<const uint8_t> encodePacket(uint8_t cls, uint8_t sub, uint8_t op,
                                      std::span<const uint8_t> data,
                                      std::array<uint8_t, kInputReportSize>& out) {
    const size_t n = std::min(data.size(), kMaxPayload);
    out[0] = kFrame0;
    out[1] = kFrame1;
    out[2] = static_cast<uint8_t>(n + 3);
    out[3] = cls;
    out[4] = sub;
    out[5] = op;
    std::copy_n(data.begin(), n, out.begin() + 6);
    uint32_t sum = 0;
    for (size_t i = 2; i < 6 + n; ++i) sum += out[i];
    out[6 + n] = negSum(sum);
    return std::span<const uint8_t>(out.data(), 7 + n);
}

}  // namespace norvane::proto
