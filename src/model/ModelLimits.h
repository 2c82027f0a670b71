#pragma once
// Sizes of the tuning records and range checks for indexes that arrive from outside (device
// answers, profile files, control user data). Every index taken from such a source must pass
// its check before it is used on a record; the record operations that take an index check it
// themselves and do nothing (or answer "none") when it is out of range.

#include <cstddef>

namespace norvane {

inline constexpr int kOutputCount = 6;        // output channels of the amplifier
inline constexpr int kMaxBands = 31;          // equalizer bands per output channel
inline constexpr int kSourceCount = 9;        // InputSource codes 0..8
inline constexpr int kInputSlots = 8;         // input channel slots per source in the mixer arrays
inline constexpr int kMaxInputs = 4;          // input channels a source can have
inline constexpr int kRoleCount = 25;         // OutputRole codes 0..24
inline constexpr int kSceneCount = 10;        // stored device scenes 1..10
inline constexpr int kViceSourceNone = 9;     // csmViceSource value meaning "no vice source"
inline constexpr int kCurvePointCount = 512;  // points of a response curve

constexpr bool validChannel(int channel) {
    return channel >= 0 && channel < kOutputCount;
}
constexpr bool validBand(int band) {
    return band >= 0 && band < kMaxBands;
}
constexpr bool validSource(int source) {
    return source >= 0 && source < kSourceCount;
}
constexpr bool validInputSlot(int slot) {
    return slot >= 0 && slot < kInputSlots;
}
constexpr bool validRole(int role) {
    return role >= 0 && role < kRoleCount;
}
// Scene numbers as the device uses them: 0 = live settings, 1..10 = stored scenes.
constexpr bool validScene(int scene) {
    return scene >= 0 && scene <= kSceneCount;
}

}  // namespace norvane
