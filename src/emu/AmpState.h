#pragma once
// The virtual amplifier's settings, held in wire form: exactly the bytes its answers carry.
// Scene 0 is the live settings, 1..10 the scenes stored in flash.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>

#include "core/Facts.h"

namespace norvane::emu {

constexpr int kChannels = 8;  // channel slots of the DSP (the tool uses six outputs)
constexpr int kBands = norvane::kMaxBands;
constexpr int kSources = norvane::kSourceCount;
constexpr int kInputSlots = norvane::kInputSlots;
constexpr int kScenes = norvane::kSceneCount;
constexpr int kNameBytes = 16;
// DSP memory words the amplifier holds apart from zero (an unwritten word reads as 0). A write
// of another non-zero word beyond this many is refused, so no client can grow the memory
// without bound.
constexpr size_t kMemoryWords = 4096;

struct FilterWire {
    uint8_t type = 3;
    uint16_t freq = 20;
    uint8_t slope = 0;
};

struct EqWire {
    uint16_t freq = 1000;
    uint8_t qWhole = 5;
    uint8_t qHundredths = 80;
    uint8_t gainWhole = 18;  // gain + 18 dB
    uint8_t gainTenths = 0;
};

struct ChannelWire {
    FilterWire hp;
    FilterWire lp;
    std::array<EqWire, kBands> eq{};
    uint8_t delayMs = 0;
    uint16_t delayUs = 0;
    int8_t gain = 0;  // channel gain in dB (the tool sends the attenuation, its negative)
    uint8_t mute = 0;
    uint8_t phase = 0;
    uint8_t role = 0;
    uint8_t bypass = 0;
    uint8_t solo = 0;
};

struct CrossMixWire {
    uint8_t viceSource = 9;  // 9: no vice source
    uint8_t viceCh = 0;
    uint8_t viceGain = 32;  // gain + 32 dB
};

struct SceneWire {
    std::array<ChannelWire, kChannels> ch{};
    uint16_t mix[kSources][kChannels] = {};  // input mask per source and output
    uint8_t inputTrim[kSources][kInputSlots][kChannels] = {};
    CrossMixWire cross[kSources][kInputSlots] = {};
    uint8_t link = 0;
    std::array<uint8_t, 3> linkBytes{};  // one per pair: from channel << 4 | to channel
    uint8_t lock = 0;
};

struct AmpState {
    uint8_t sourceCode = 0x51;
    int8_t mainLevel = -14;  // dB; the tool sends the attenuation 6 - level
    int8_t subVolume = 0;
    uint8_t mute = 0;
    uint8_t ampMute = 0;
    uint8_t speakerConfig = 0;
    std::array<SceneWire, kScenes + 1> scenes{};
    uint8_t names[kScenes][kNameBytes] = {};
    uint16_t validMask = 0;
    uint8_t currentScene = 0;
    std::map<uint32_t, uint32_t> memory;  // non-zero words only, at most kMemoryWords
};

// The settings of one scene as the amplifier leaves the factory.
SceneWire factoryScene();
// The whole amplifier as it leaves the factory: every scene empty and its name erased.
AmpState factoryState();
// Erased flash reads as 0xFF.
void eraseName(uint8_t (&name)[kNameBytes]);

}  // namespace norvane::emu
