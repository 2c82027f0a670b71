/*
 * Sets the reset state of a tuning model and answers questions about its EQ rows and output roles.
 * The constructor only calls resetToDefaults, which fills handshake, device-reported, routing,
 * mixer, EQ and channel values. The outputs role array it sets is what later drives each channel's
 * default crossover, isLinkable and roleAvailable. Band rows live in mBands, apart from the
 * channels, and are reached through eqArray and eqArrayFor, while eqSizeFor gives how many of a
 * row's bands are in use. copyOutputConfig copies EQ, crossover settings and bypass from one
 * channel to another.
 */
#include "model/TuningModel.h"

#include <algorithm>
#include <utility>

#include "app/Log.h"
#include "model/InputSource.h"
#include "model/OutputRole.h"

namespace norvane {
namespace {

constexpr std::array<int32_t, kOutputCount> kResetRoles = {6, 12, 15, 18, 22, 23};

// Input masks per output after reset. The four-channel sources feed outputs 1..4 from inputs
// 1..4; two-channel sources repeat inputs 1 and 2 on outputs 3 and 4. Outputs 5 and 6 always
// take inputs 1+2.
constexpr std::array<int32_t, kOutputCount> kFourInputMasks = {1, 2, 4, 8, 3, 3};
constexpr std::array<int32_t, kOutputCount> kTwoInputMasks = {1, 2, 1, 2, 3, 3};

constexpr int32_t kMixVolumeFront = 100;  // outputs 1..4
constexpr int32_t kMixVolumeRear = 75;    // outputs 5 and 6

size_t idx(int i) {
    return static_cast<size_t>(i);
}

}  // namespace

TuningModel::TuningModel() {
    resetToDefaults();
}

void TuningModel::resetToDefaults() {
    // Handshake values: none received yet.
    model = -1;
    mainVersion = -1;
    slaveVersion = -1;

    // Values the device reports on its own.
    noiseThreshold = -60;
    powerOffDelay = 0;
    karaoke.howlingControl = 0;
    karaoke.micVolume = 60;
    karaoke.bgMusicVolume = 60;
    karaoke.voiceChanger = 0;
    karaoke.echoLevel = 0;
    karaoke.echoDelay = 0;
    karaoke.reverbLevel = 0;
    karaoke.reverbTime = 0;
    for (size_t c = 0; c < kOutputCount; ++c) {
        compressor.compBypass[c] = 1;
        compressor.compNoise[c] = 23.0f;
        compressor.compRatio[c] = 100.0f;
        compressor.compAttackTime[c] = 1000;
        compressor.compReleaseTime[c] = 30000;
        compressor.compSoftKnee[c] = 24.0f;
    }

    // Set before the channel loop below, which derives each channel's crossover from these roles.
    outputs = kResetRoles;
    currChannel = 0;
    linkMode = 0;
    lockMode = 0;
    linkOutputs.fill(-1);

    source = 0;
    mainVolumeMute = 0;
    subVolume = 0;
    scene = 0;
    // The same -5 that ProfileFit treats as not known and leaves unclamped.
    mainVolume = -5;
    ampOn = 1;

    for (int s = 0; s < kSourceCount; ++s) {
        const bool fourInputs = s == static_cast<int>(InputSource::LowLevel) ||
                                s == static_cast<int>(InputSource::HighLevel);
        inputs[idx(s)] = fourInputs ? kFourInputMasks : kTwoInputMasks;
    }

    for (size_t s = 0; s < kSourceCount; ++s) {
        for (size_t i = 0; i < kInputSlots; ++i) {
            for (size_t o = 0; o < kOutputCount; ++o) {
                inputMixPhase[s][i][o] = 0;
                // Outputs with index 0..3 get 100, and indexes 4 and 5 get 75.
                inputMixVolume[s][i][o] = o < 4 ? kMixVolumeFront : kMixVolumeRear;
            }
            csmViceSource[s][i] = kViceSourceNone;
            csmViceCh[s][i] = 0;
            csmViceGain[s][i] = 0;
        }
    }

    syncRefSlider.fill(1);
    syncRefGain.fill(1.0f);
    showChEqualizer.fill(0);

    for (auto& row : mBands) setDefaultBands(row, kMaxBands);

    channelCount = kOutputCount;
    for (size_t c = 0; c < kOutputCount; ++c) {
        OutputChannel& ch = channels[c];
        ch.eqSize = kMaxBands;
        ch.gain = 0.0f;
        ch.delay = 0.0f;
        ch.mute = 0;
        ch.phase = 0;
        ch.bypass = true;
        ch.crossover = defaultCrossoverFor(outputs[c]);
    }
}

std::span<EqBand> TuningModel::eqArray(int channel) {
    if (!validChannel(channel)) return {};
    return mBands[idx(channel)];
}

std::span<const EqBand> TuningModel::eqArray(int channel) const {
    if (!validChannel(channel)) return {};
    return mBands[idx(channel)];
}

// Channels 6 and 7 get an empty row; any other channel validChannel rejects, such as -1, falls
// back to channel 0's row.
std::span<EqBand> TuningModel::eqArrayFor(int channel) {
    if (channel == 6 || channel == 7) return {};
    return eqArray(validChannel(channel) ? channel : 0);
}

std::span<const EqBand> TuningModel::eqArrayFor(int channel) const {
    if (channel == 6 || channel == 7) return {};
    return eqArray(validChannel(channel) ? channel : 0);
}

int TuningModel::eqSizeFor(int channel) const {
    if (!validChannel(channel)) return 0;
    // Clamped so a stored count outside 0..kMaxBands, for example -3 giving 0, is never used as a
    // band count.
    return std::clamp(channels[idx(channel)].eqSize, 0, kMaxBands);
}

void TuningModel::copyOutputConfig(int from, int to) {
    DebugLogA("copy out config from %d to %d\n", from, to);
    if (!validChannel(from) || !validChannel(to)) return;

    if (from != to) {
        const std::span<const EqBand> src = std::as_const(*this).eqArray(from);
        // Copies as many bands as the target channel announces, not the source; eqSize itself is
        // not copied.
        std::copy_n(src.begin(), eqSizeFor(to), eqArray(to).begin());
    }

    // Only type, fs and slope of each filter are copied; bpType, filter bypass and the channel's
    // gain, delay, mute and phase stay as they were.
    const Crossover& a = channels[idx(from)].crossover;
    Crossover& b = channels[idx(to)].crossover;
    b.hp.setType(a.hp.type());
    b.lp.setType(a.lp.type());
    b.hp.setFs(a.hp.fs());
    b.lp.setFs(a.lp.fs());
    b.hp.setSlope(a.hp.slope());
    b.lp.setSlope(a.lp.slope());

    channels[idx(to)].bypass = channels[idx(from)].bypass;
}

// True when some output's mirror role is held by another output; a mirror of 0 is skipped.
bool TuningModel::isLinkable() const {
    for (size_t n = 0; n < kOutputCount; ++n) {
        const int mirror = mirrorRole(outputs[n]);
        if (mirror == 0) continue;
        for (size_t i = 0; i < kOutputCount; ++i) {
            if (i != n && outputs[i] == mirror) return true;
        }
    }
    return false;
}

bool TuningModel::roleInUse(int role) const {
    return std::find(outputs.begin(), outputs.end(), role) != outputs.end();
}

bool TuningModel::roleAvailable(int role, int forOutput) const {
    if (!validRole(role)) return false;
    const OutputRoleInfo& wanted = outputRoleInfo(role);
    for (int o = 0; o < kOutputCount; ++o) {
        // The output being assigned is skipped so it can keep or swap its own role. For example,
        // held bits 1 and wanted bits 3 in one group overlap and make the role unavailable.
        if (o == forOutput || !validRole(outputs[idx(o)])) continue;
        const OutputRoleInfo& held = outputRoleInfo(outputs[idx(o)]);
        if (held.group == wanted.group && (held.bits & wanted.bits) != 0) return false;
    }
    return true;
}

}  // namespace norvane
