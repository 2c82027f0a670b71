#pragma once
// Which deferred commands write one setting, and which setting. A drag sends a command for
// every step; when a newer command for the same setting is queued while an older one still
// waits, the older one would only be overwritten on the device, so the queue keeps just the
// newest. Commands that act rather than set (source switch, link, lock, resets, scenes) are
// never merged.

#include <cstdint>
#include <span>

namespace norvane::proto {

// The number of leading payload bytes that name the setting a command writes (scene, source,
// channel, band, filter ...), or -1 when commands of this class, subcommand and operation are
// never merged. The command table (Commands.h) holds it, one value per command.
int settingKeyLength(uint8_t cls, uint8_t sub, uint8_t op);

// True when a command (cls, sub, op, `newer`) writes the same setting as one with the payload
// `older`, so that the older one may be dropped in its favour.
bool sameSetting(uint8_t cls, uint8_t sub, uint8_t op, std::span<const uint8_t> newer,
                 std::span<const uint8_t> older);

}  // namespace norvane::proto
