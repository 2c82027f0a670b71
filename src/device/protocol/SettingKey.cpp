#include "device/protocol/SettingKey.h"

#include <algorithm>

#include "device/protocol/Commands.h"

namespace norvane::proto {

int settingKeyLength(uint8_t cls, uint8_t sub, uint8_t op) {
    const CommandRow* r = findCommand(cls, sub, op);
    return r ? r->settingKey : -1;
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
