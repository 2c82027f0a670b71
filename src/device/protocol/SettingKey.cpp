#include "device/protocol/SettingKey.h"

#include <algorithm>

#include "device/protocol/Protocol.h"

namespace norvane::proto {

int settingKeyLength(uint8_t cls, uint8_t sub, uint8_t op) {
    if (cls != CMD_DSP || op != OP_SET) return -1;
    switch (sub) {
        case dsp::MAIN_VOLUME:
            return 0;      // one setting
        case dsp::FILTER:  // scene, source, channel, filter
        case dsp::EQ:      // scene, source, channel, band
        case dsp::DELAY:   // the range header
        case dsp::TRIM:
            return 4;  // the range header
        case dsp::INPUT_MIX_TRIM:
            return 5;  // scene, source, input, first, last
        case dsp::CROSS_SOURCE_MIX:
            return 3;  // scene, source, channel
        default:
            return -1;
    }
}

bool sameSetting(uint8_t cls, uint8_t sub, uint8_t op, std::span<const uint8_t> newer,
                 std::span<const uint8_t> older) {
    const int key = settingKeyLength(cls, sub, op);
    if (key < 0) return false;
    const auto n = static_cast<size_t>(key);
    // Range commands of another length address other channels even with an equal header.
    if (newer.size() != older.size() || newer.size() < n) return false;
    return std::equal(newer.begin(), newer.begin() + static_cast<long>(n), older.begin());
}

}  // namespace norvane::proto
