/*
 * Builds the factory settings of the virtual amplifier. factoryScene fills one scene with per-role
 * crossovers, one equalizer band per standard frequency, and default input masks and trims.
 * factoryState copies that scene into the live slot and every stored slot, then erases every name.
 */
#include "emu/AmpState.h"

#include <algorithm>

namespace norvane::emu {

namespace {

constexpr uint16_t kBandFreqs[kBands] = {
    20,  25,   31,   40,   50,   63,   80,   100,  125,  160,  200,  250,   315,   400,   500,  630,
    800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};

// Outputs leave the factory as front left/right, rear left/right full range and a
// left/right subwoofer pair; the two spare slots are unassigned.
constexpr uint8_t kRoles[kChannels] = {6, 12, 15, 18, 22, 23, 0, 0};
constexpr uint8_t kSubLeft = 22, kSubRight = 23;

}  // namespace

void eraseName(uint8_t (&name)[kNameBytes]) {
    std::fill(std::begin(name), std::end(name), 0xFF);
}

SceneWire factoryScene() {
    SceneWire s;
    for (int c = 0; c < kChannels; ++c) {
        ChannelWire& ch = s.ch[c];
        ch.role = kRoles[c];
        // Subwoofer roles get a type 1 high-pass at 30 Hz with slope 4 and a type 1 low-pass at 50
        // Hz with slope 2. Every other channel, including the unassigned slots, gets type 3
        // filters at 20 Hz and 20000 Hz with slope 0.
        if (ch.role == kSubLeft || ch.role == kSubRight) {
            ch.hp = {1, 30, 4};
            ch.lp = {1, 50, 2};
        } else {
            ch.hp = {3, 20, 0};
            ch.lp = {3, 20000, 0};
        }
        for (int b = 0; b < kBands; ++b) ch.eq[b].freq = kBandFreqs[b];
    }
    for (int src = 0; src < kSources; ++src) {
        // Sources 4 and 5 give outputs 0 to 3 one mask bit each (1, 2, 4, 8). The other sources
        // give both front and rear pairs masks 1 and 2. Outputs 4 and 5 always take mask 3.
        const bool fourInputs = src == 4 || src == 5;
        const uint16_t masks[6] = {1,
                                   2,
                                   static_cast<uint16_t>(fourInputs ? 4 : 1),
                                   static_cast<uint16_t>(fourInputs ? 8 : 2),
                                   3,
                                   3};
        for (int c = 0; c < 6; ++c) s.mix[src][c] = masks[c];
        for (int in = 0; in < kInputSlots; ++in) {
            for (int c = 0; c < kChannels; ++c) s.inputTrim[src][in][c] = c < 4 ? 100 : 75;
        }
    }
    return s;
}

AmpState factoryState() {
    AmpState a;
    const SceneWire scene = factoryScene();
    // Every stored slot holds the same factory scene; validMask stays 0, so none of them counts as
    // saved.
    for (SceneWire& s : a.scenes) s = scene;
    for (auto& name : a.names) eraseName(name);
    return a;
}

}  // namespace norvane::emu
