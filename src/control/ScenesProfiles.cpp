// Sending whole records to the device (a record as the live settings, and the ten stored
// scenes with their names followed by the live settings), reading a stored scene back, and
// the scene window's acknowledgements.
#include "control/ScenesProfiles.h"

#include <array>

#include "app/Log.h"
#include "control/MainVolume.h"
#include "control/ReadBack.h"
#include "core/Units.h"
#include "model/InputSource.h"

namespace norvane {

namespace {

constexpr uint8_t kLastOutput = kOutputCount - 1;
constexpr uint8_t kLowPass = 1, kHighPass = 2;

// The mixer rows a push sends: the inputs of the four sources the selector offers.
struct MixRow {
    uint8_t source, input;
};
constexpr MixRow kMixRows[] = {{0, 0}, {0, 1}, {2, 0}, {2, 1}, {3, 0},
                               {3, 1}, {5, 0}, {5, 1}, {5, 2}, {5, 3}};

}  // namespace

// Crossovers and bands per channel, the per-channel ranges, the record's input masks (of its
// source, or of every source) and the mixer rows.
void ScenesProfiles::sendRecord(const TuningModel& r, int sceneNo, bool allSources,
                                bool immediately) {
    const auto scene = static_cast<uint8_t>(sceneNo);
    for (uint8_t ch = 0; ch < kOutputCount; ++ch) {
        const Crossover& x = r.channels[ch].crossover;
        mCtx.link.Filter_Ctrl(scene, 0, ch, kLowPass, static_cast<uint8_t>(x.lp.type()),
                              static_cast<uint16_t>(x.lp.fs()), static_cast<uint8_t>(x.lp.slope()),
                              immediately);
        mCtx.link.Filter_Ctrl(scene, 0, ch, kHighPass, static_cast<uint8_t>(x.hp.type()),
                              static_cast<uint16_t>(x.hp.fs()), static_cast<uint8_t>(x.hp.slope()),
                              immediately);
        const auto bands = r.eqArray(ch);
        for (int b = 0; b < r.eqSizeFor(ch); ++b) {
            mCtx.link.EQ_Ctrl(scene, 0, ch, static_cast<uint8_t>(b),
                              static_cast<uint16_t>(bands[b].freq), bands[b].eqFactor,
                              bands[b].eqGain, immediately);
        }
    }

    std::array<uint8_t, kOutputCount> roles{}, mutes{}, phases{}, bypass{};
    std::array<float, kOutputCount> attenuations{}, delays{};
    for (int ch = 0; ch < kOutputCount; ++ch) {
        const OutputChannel& c = r.channels[ch];
        roles[ch] = static_cast<uint8_t>(r.outputs[ch]);
        attenuations[ch] = static_cast<float>(units::trimAttenuation(units::GainDb{c.gain}).value);
        mutes[ch] = static_cast<uint8_t>(c.mute);
        phases[ch] = static_cast<uint8_t>(c.phase);
        delays[ch] = c.delay;
        bypass[ch] = c.bypass ? 1 : 0;
    }
    mCtx.link.CH_Type_Ctrl(scene, 0, 0, kLastOutput, roles.data(), immediately);
    mCtx.link.Trim_Ctrl(scene, 0, 0, kLastOutput, attenuations.data(), immediately);
    mCtx.link.Mute_Ch_Ctrl(scene, 0, 0, kLastOutput, mutes.data(), immediately);
    mCtx.link.Phase_Ctrl(scene, 0, 0, kLastOutput, phases.data(), immediately);
    mCtx.link.Delay_Ctrl(scene, 0, 0, kLastOutput, delays.data(), immediately);
    mCtx.link.PEQ_Bypass_Ctrl(scene, 0, 0, kLastOutput, bypass.data(), immediately);

    auto sendMasks = [&](int source) {
        if (!validSource(source)) return;
        std::array<uint16_t, kOutputCount> masks{};
        for (int ch = 0; ch < kOutputCount; ++ch) {
            masks[ch] = static_cast<uint16_t>(r.inputs[source][ch]);
        }
        mCtx.link.Mix_Ch_Ctrl(scene, static_cast<uint8_t>(source), 0, kLastOutput, masks.data(),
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
        mCtx.link.Input_Mix_Trim_Ctrl(scene, row.source, row.input, 0, kLastOutput, levels.data(),
                                      false);
    }
}

void ScenesProfiles::SetReadCurProfileToMCU(const TuningModel& record) {
    DebugLogA("SetReadCurProfileToMCU\n");
    // A record straight after a reset holds position -5: it is sent as the nearest position.
    mCtx.link.Main_Volume_Ctrl(static_cast<float>(mainVolumeAttenuation(record.mainVolume)), true);
    mCtx.link.Mute_Ctrl(static_cast<uint8_t>(record.mainVolumeMute), true);
    sendRecord(record, 0, false, true);
}

void ScenesProfiles::SetReadWholeProfileToMCU() {
    const TuningRecords& records = mCtx.records;
    for (int n = 1; n <= kSceneCount; ++n) {
        DebugLogA("set scene(%d)\n", n);
        sendRecord(records.sceneArray[n - 1], n, false, true);
        const std::array<uint8_t, 16> bytes = mCodec.encode(records.sceneName[n - 1]);
        uint8_t name[16];
        std::copy(bytes.begin(), bytes.end(), name);
        mCtx.link.SetSceneName(static_cast<uint8_t>(n), name);
        mCtx.link.SaveScene(static_cast<uint8_t>(n), 1);
    }
    const TuningModel& live = records.currentProfile;
    mCtx.link.Main_Volume_Ctrl(static_cast<float>(mainVolumeAttenuation(live.mainVolume)), false);
    mCtx.link.Mute_Ctrl(static_cast<uint8_t>(live.mainVolumeMute), false);
    sendRecord(live, 0, true, false);
}

void ScenesProfiles::ReadSceneValues(int scene) {
    if (scene < 1 || scene > kSceneCount) return;
    const auto n = static_cast<uint8_t>(scene);
    DebugLogA("read scene sceneId(%d)\n", scene);
    mCtx.link.ReadScene(n, 255);
    // The stored scene's band counts decide the equalizer requests below.
    mEventsApplied();

    mCtx.link.Get_CH_Type(n, 0, 0, 6);
    mCtx.link.Get_CH_Link(n);
    mCtx.link.Get_CH_Lock(n);
    mCtx.link.Get_Ch_Solo(n, 0, 0, kLastOutput);

    mCtx.link.Get_Filter(n, 0, 0, 3);
    mCtx.link.Get_Filter(n, 0, 4, 7);
    mCtx.link.Get_PEQ_Bypass(n, 0, 0, kLastOutput);
    ReadEqualizerBands(mCtx.link, mCtx.records, scene);

    mCtx.link.Get_Delay(n, 0, 0, kLastOutput);
    mCtx.link.Get_Trim(n, 0, 0, kLastOutput);
    mCtx.link.Get_Mute_Ch(n, 0, 0, kLastOutput);
    mCtx.link.Get_Phase(n, 0, 0, kLastOutput);

    for (uint8_t s = 0; s < kSourceCount; ++s) mCtx.link.Get_Mix_Ch(n, s, 0, kLastOutput);
    for (uint8_t s = 0; s < kSourceCount; ++s) {
        for (uint8_t j = 0; j < sourceInputCount(s); ++j) {
            mCtx.link.Get_Input_Mix_CH_Trim(n, s, j, 0, kLastOutput);
        }
    }
    for (uint8_t name = 1; name <= 9; ++name) mCtx.link.Get_Scene_Name(name);
}

void ScenesProfiles::sceneSaved(int scene) {
    if (mView) mView->sceneSaved(scene);
}

void ScenesProfiles::sceneDeleted(int scene) {
    if (mView) mView->sceneDeleted(scene);
}

void ScenesProfiles::currentScene(int scene) {
    if (mView) mView->currentScene(scene);
}

}  // namespace norvane
