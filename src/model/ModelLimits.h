#pragma once
// Range checks (the sizes of the records are the counts of core/Facts.h) for indexes that arrive
// from outside (device answers, profile files, control user data). Every index taken from such a
// source must pass its check before it is used on a record; the record operations that take an
// index check it themselves and do nothing (or answer "none") when it is out of range.

#include <cstddef>

#include "core/Facts.h"

namespace norvane {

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
