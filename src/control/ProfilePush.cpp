// Sending whole records to the device: a record as the live settings, and the ten stored
// scenes with their names followed by the live settings.
#include <array>

#include "app/Log.h"
#include "control/EqualizerManager.h"
#include "control/MainVolume.h"
#include "model/InputSource.h"

namespace norvane {

namespace {

// Range commands below cover outputs 0 to this index.
constexpr uint8_t kLastOutput = kOutputCount - 1;
// The selectors handed to Filter_Ctrl for each channel's two filters.
constexpr uint8_t kLowPass = 1, kHighPass = 2;

// The mixer rows a push sends: the inputs of the four sources the selector offers.
struct MixRow {
    // A source index and an input of that source, both used to index inputMixVolume.
    uint8_t source, input;
};
// Ten rows are sent on every push, whatever source the record selects.
constexpr MixRow kMixRows[] = {{0, 0}, {0, 1}, {2, 0}, {2, 1}, {3, 0},
                               {3, 1}, {5, 0}, {5, 1}, {5, 2}, {5, 3}};

}  // namespace

// Crossovers and bands per channel, the per-channel ranges, the record's input masks (of its
// source, or of every source) and the mixer rows.
void EqualizerManager::sendRecord(const TuningModel& r, int sceneNo, bool allSources,
                                  bool immediately) {
    // Scene 0 is the live settings and 1 to kSceneCount the stored scenes. Per channel the
    // low-pass goes before the high-pass, then eqSizeFor(ch) bands.
    const auto scene = static_cast<uint8_t>(sceneNo);
    for (uint8_t ch = 0; ch < kOutputCount; ++ch) {
        const Crossover& x = r.channels[ch].crossover;
        mLink.Filter_Ctrl(scene, 0, ch, kLowPass, static_cast<uint8_t>(x.lp.type()),
                          static_cast<uint16_t>(x.lp.fs()), static_cast<uint8_t>(x.lp.slope()),
                          immediately);
        mLink.Filter_Ctrl(scene, 0, ch, kHighPass, static_cast<uint8_t>(x.hp.type()),
                          static_cast<uint16_t>(x.hp.fs()), static_cast<uint8_t>(x.hp.slope()),
                          immediately);
        const auto bands = r.eqArray(ch);
        for (int b = 0; b < r.eqSizeFor(ch); ++b) {
            mLink.EQ_Ctrl(scene, 0, ch, static_cast<uint8_t>(b),
                          static_cast<uint16_t>(bands[b].freq), bands[b].eqFactor, bands[b].eqGain,
                          immediately);
        }
    }

    std::array<uint8_t, kOutputCount> roles{}, mutes{}, phases{}, bypass{};
    std::array<float, kOutputCount> attenuations{}, delays{};
    for (int ch = 0; ch < kOutputCount; ++ch) {
        const OutputChannel& c = r.channels[ch];
        roles[ch] = static_cast<uint8_t>(r.outputs[ch]);
        // The attenuation sent is the negated gain: a gain of -6 sends 6.
        attenuations[ch] = -c.gain;
        mutes[ch] = static_cast<uint8_t>(c.mute);
        phases[ch] = static_cast<uint8_t>(c.phase);
        delays[ch] = c.delay;
        bypass[ch] = c.bypass ? 1 : 0;
    }
    mLink.CH_Type_Ctrl(scene, 0, 0, kLastOutput, roles.data(), immediately);
    mLink.Trim_Ctrl(scene, 0, 0, kLastOutput, attenuations.data(), immediately);
    mLink.Mute_Ch_Ctrl(scene, 0, 0, kLastOutput, mutes.data(), immediately);
    mLink.Phase_Ctrl(scene, 0, 0, kLastOutput, phases.data(), immediately);
    mLink.Delay_Ctrl(scene, 0, 0, kLastOutput, delays.data(), immediately);
    mLink.PEQ_Bypass_Ctrl(scene, 0, 0, kLastOutput, bypass.data(), immediately);

    // An invalid source is skipped without sending anything.
    auto sendMasks = [&](int source) {
        if (!validSource(source)) return;
        std::array<uint16_t, kOutputCount> masks{};
        for (int ch = 0; ch < kOutputCount; ++ch) {
            masks[ch] = static_cast<uint16_t>(r.inputs[source][ch]);
        }
        mLink.Mix_Ch_Ctrl(scene, static_cast<uint8_t>(source), 0, kLastOutput, masks.data(),
                          immediately);
    };
    if (allSources) {
        for (int s = 0; s < kSourceCount; ++s) sendMasks(s);
    } else {
        sendMasks(r.source);
    }

    for (const MixRow& row : kMixRows) {
        std::array<int, kOutputCount> levels{};
        for (int ch = 0; ch < kOutputCount; ++ch) {
            levels[ch] = r.inputMixVolume[row.source][row.input][ch];
        }
        // The mixer trims are always queued with false, whatever immediately says.
        mLink.Input_Mix_Trim_Ctrl(scene, row.source, row.input, 0, kLastOutput, levels.data(),
                                  false);
    }
}

void EqualizerManager::SetReadCurProfileToMCU(const TuningModel& record) {
    DebugLogA("SetReadCurProfileToMCU\n");
    // A record straight after a reset holds position -5: it is sent as the nearest position.
    mLink.Main_Volume_Ctrl(static_cast<float>(mainVolumeAttenuation(record.mainVolume)), true);
    // The live push sends main volume and mute first, then the record as scene 0 with only its own
    // source's masks, all immediately.
    mLink.Mute_Ctrl(static_cast<uint8_t>(record.mainVolumeMute), true);
    sendRecord(record, 0, false, true);
}

void EqualizerManager::SetReadWholeProfileToMCU() {
    const TuningRecords& records = *mRecords;
    // Each scene n is taken from sceneArray[n-1]. It gets its record, its 16-byte encoded name and
    // a save, in that order.
    for (int n = 1; n <= kSceneCount; ++n) {
        DebugLogA("set scene(%d)\n", n);
        sendRecord(records.sceneArray[n - 1], n, false, true);
        const std::array<uint8_t, 16> bytes = mCodec.encode(records.sceneName[n - 1]);
        uint8_t name[16];
        // The encoded name is copied into a plain array because SetSceneName takes a byte pointer.
        std::copy(bytes.begin(), bytes.end(), name);
        mLink.SetSceneName(static_cast<uint8_t>(n), name);
        mLink.SaveScene(static_cast<uint8_t>(n), 1);
    }
    // After all scenes, the live settings are queued, not sent immediately, with the masks of
    // every source.
    const TuningModel& live = records.currentProfile;
    mLink.Main_Volume_Ctrl(static_cast<float>(mainVolumeAttenuation(live.mainVolume)), false);
    mLink.Mute_Ctrl(static_cast<uint8_t>(live.mainVolumeMute), false);
    sendRecord(live, 0, true, false);
}

}  // namespace norvane
