// Sending whole records to the device (a record as the live settings, and the ten stored
// scenes with their names followed by the live settings), reading a stored scene back, and
// the scene window's acknowledgements.
#include "control/ScenesProfiles.h"

#include <array>

#include "app/Log.h"
#include "control/MainVolume.h"
#include "control/ReadBack.h"
#include "control/SettingName.h"
#include "core/Units.h"
#include "model/InputSource.h"

namespace norvane {

namespace {

// Last output index for setters that cover every channel in one range.
constexpr uint8_t kLastOutput = kOutputCount - 1;
// Filter numbers sent to the device; they match SettingKey.filter's 1 and 2, so failure names read
// "low-pass" and "high-pass".
constexpr uint8_t kLowPass = 1, kHighPass = 2;

// The mixer rows a push sends: the inputs of the four sources the selector offers.
struct MixRow {
    // A source index and one of its inputs, both counted from 0.
    uint8_t source, input;
};
// Ten rows: sources 0, 2 and 3 with two inputs each and source 5 with four. Sources 1 and 4 never
// get input trims from a push, and these rows go out whether one source's masks or every source's
// are sent.
constexpr MixRow kMixRows[] = {{0, 0}, {0, 1}, {2, 0}, {2, 1}, {3, 0},
                               {3, 1}, {5, 0}, {5, 1}, {5, 2}, {5, 3}};

// One setter of a push, named by its builder and key for the failure list.
bool push(ExchangeTally& t, const char* builder, const SettingKey& key,
          const std::function<LinkResult()>& send) {
    // The name is built before the setter runs, so a setter that does not take is listed under it
    // in the tally; the result is whatever run returns.
    return t.run(settingName(builder, key), send);
}

SettingKey channelsKey(uint8_t scene, int source = -1) {
    // Source -1 leaves the source out of the name, and first 0 with last kLastOutput names the
    // range "channels 1-N".
    return SettingKey{.scene = scene, .source = source, .first = 0, .last = kLastOutput};
}

// Crossovers and bands of each channel.
void sendFilters(DeviceLink& link, ExchangeTally& t, const TuningModel& r, uint8_t scene,
                 bool now) {
    for (uint8_t ch = 0; ch < kOutputCount; ++ch) {
        const Crossover& x = r.channels[ch].crossover;
        // For each channel the low-pass goes first, then the high-pass, with one Filter_Ctrl each.
        for (const auto& entry : {std::pair{kLowPass, x.lp}, std::pair{kHighPass, x.hp}}) {
            // Named copies: a lambda may not capture the names of a structured binding here.
            const uint8_t filter = entry.first;
            const CrossoverFilter& f = entry.second;
            const SettingKey key{.scene = scene, .first = ch, .last = ch, .filter = filter};
            push(t, "Filter_Ctrl", key, [&] {
                return link.Filter_Ctrl(scene, 0, ch, filter, static_cast<uint8_t>(f.type()),
                                        static_cast<uint16_t>(f.fs()),
                                        static_cast<uint8_t>(f.slope()), now);
            });
        }
        // Only the first eqSizeFor(ch) entries are sent, one EQ_Ctrl per band, so a channel with 0
        // bands sends its crossovers only.
        const auto bands = r.eqArray(ch);
        for (int b = 0; b < r.eqSizeFor(ch); ++b) {
            const SettingKey key{.scene = scene, .first = ch, .last = ch, .band = b};
            push(t, "EQ_Ctrl", key, [&] {
                return link.EQ_Ctrl(scene, 0, ch, static_cast<uint8_t>(b),
                                    static_cast<uint16_t>(bands[b].freq), bands[b].eqFactor,
                                    bands[b].eqGain, now);
            });
        }
    }
}

// The per-channel ranges: roles, trims, mutes, phases, delays, equalizer bypass.
void sendChannelRanges(DeviceLink& link, ExchangeTally& t, const TuningModel& r, uint8_t scene,
                       bool now) {
    // Every channel's values are gathered first, so each kind of setting goes out as one ranged
    // setter instead of one per channel.
    std::array<uint8_t, kOutputCount> roles{}, mutes{}, phases{}, bypass{};
    std::array<float, kOutputCount> attenuations{}, delays{};
    for (int ch = 0; ch < kOutputCount; ++ch) {
        const OutputChannel& c = r.channels[ch];
        roles[ch] = static_cast<uint8_t>(r.outputs[ch]);
        // The stored gain in dB becomes the attenuation value that Trim_Ctrl takes.
        attenuations[ch] = static_cast<float>(units::trimAttenuation(units::GainDb{c.gain}).value);
        mutes[ch] = static_cast<uint8_t>(c.mute);
        phases[ch] = static_cast<uint8_t>(c.phase);
        delays[ch] = c.delay;
        bypass[ch] = c.bypass ? 1 : 0;
    }
    // One key for every channel, so a failure here is named "<builder> channels 1-N" plus ", scene
    // S" when the scene is above 0.
    const SettingKey all = channelsKey(scene);
    push(t, "CH_Type_Ctrl", all,
         [&] { return link.CH_Type_Ctrl(scene, 0, 0, kLastOutput, roles.data(), now); });
    push(t, "Trim_Ctrl", all,
         [&] { return link.Trim_Ctrl(scene, 0, 0, kLastOutput, attenuations.data(), now); });
    push(t, "Mute_Ch_Ctrl", all,
         [&] { return link.Mute_Ch_Ctrl(scene, 0, 0, kLastOutput, mutes.data(), now); });
    push(t, "Phase_Ctrl", all,
         [&] { return link.Phase_Ctrl(scene, 0, 0, kLastOutput, phases.data(), now); });
    push(t, "Delay_Ctrl", all,
         [&] { return link.Delay_Ctrl(scene, 0, 0, kLastOutput, delays.data(), now); });
    push(t, "PEQ_Bypass_Ctrl", all,
         [&] { return link.PEQ_Bypass_Ctrl(scene, 0, 0, kLastOutput, bypass.data(), now); });
}

}  // namespace

// Crossovers and bands per channel, the per-channel ranges, the record's input masks (of its
// source, or of every source) and the mixer rows.
void ScenesProfiles::sendRecord(ExchangeTally& t, const TuningModel& r, int sceneNo,
                                bool allSources, bool immediately) {
    DeviceLink& link = mCtx.link;
    const auto scene = static_cast<uint8_t>(sceneNo);
    // Order of a record push: filters and bands, then the per-channel ranges, then input masks,
    // then mixer trims.
    sendFilters(link, t, r, scene, immediately);
    sendChannelRanges(link, t, r, scene, immediately);

    auto sendMasks = [&](int source) {
        // A source that validSource rejects sends nothing. Otherwise each channel's input mask is
        // narrowed to 16 bits and sent in one Mix_Ch_Ctrl.
        if (!validSource(source)) return;
        std::array<uint16_t, kOutputCount> masks{};
        for (int ch = 0; ch < kOutputCount; ++ch) {
            masks[ch] = static_cast<uint16_t>(r.inputs[source][ch]);
        }
        const auto s = static_cast<uint8_t>(source);
        push(t, "Mix_Ch_Ctrl", channelsKey(scene, source),
             [&] { return link.Mix_Ch_Ctrl(scene, s, 0, kLastOutput, masks.data(), immediately); });
    };
    // allSources sends the masks of all kSourceCount sources; otherwise only those of the record's
    // own selected source go out.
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
        SettingKey key = channelsKey(scene, row.source);
        key.input = row.input;
        // Trims pass false as the last argument whatever `immediately` is.
        push(t, "Input_Mix_Trim_Ctrl", key, [&] {
            return link.Input_Mix_Trim_Ctrl(scene, row.source, row.input, 0, kLastOutput,
                                            levels.data(), false);
        });
    }
}

void ScenesProfiles::finishPush(const ExchangeTally& tally) {
    if (!tally.failed().empty()) {
        DebugLogA("push: %zu settings not taken: %s\n", tally.failed().size(),
                  listNames(tally.failed()).c_str());
    }
    // Replaces the previous failure list with this push's own, which is empty when every setter
    // took.
    mPushFailures.set(tally.failed());
}

// Main volume and mute are sent first and immediately. The record then goes out as scene 0, with
// only its own source's masks.
void ScenesProfiles::SetReadCurProfileToMCU(const TuningModel& record) {
    DebugLogA("SetReadCurProfileToMCU\n");
    DeviceLink& link = mCtx.link;
    ExchangeTally t(link);
    // A record straight after a reset holds position -5: it is sent as the nearest position.
    const auto attenuation = static_cast<float>(mainVolumeAttenuation(record.mainVolume));
    push(t, "Main_Volume_Ctrl", {}, [&] { return link.Main_Volume_Ctrl(attenuation, true); });
    const auto mute = static_cast<uint8_t>(record.mainVolumeMute);
    push(t, "Mute_Ctrl", {}, [&] { return link.Mute_Ctrl(mute, true); });
    sendRecord(t, record, 0, false, true);
    finishPush(t);
}

void ScenesProfiles::SetReadWholeProfileToMCU() {
    DeviceLink& link = mCtx.link;
    ExchangeTally t(link);
    const TuningRecords& records = mCtx.records;
    for (int n = 1; n <= kSceneCount; ++n) {
        DebugLogA("set scene(%d)\n", n);
        const auto scene = static_cast<uint8_t>(n);
        // Scene n uses slot n - 1, so scenes 1..10 map to indices 0..9. Its settings are sent with
        // `immediately` true, then its name, then SaveScene.
        sendRecord(t, records.sceneArray[n - 1], n, false, true);
        // The codec gives exactly 16 bytes, copied into a plain array that the lambda passes to
        // SetSceneName.
        const std::array<uint8_t, 16> bytes = mCodec.encode(records.sceneName[n - 1]);
        uint8_t name[16];
        std::copy(bytes.begin(), bytes.end(), name);
        push(t, "SetSceneName", {.scene = n}, [&] { return link.SetSceneName(scene, name); });
        push(t, "SaveScene", {.scene = n}, [&] { return link.SaveScene(scene, 1); });
    }
    // After the scenes, the live record goes out as scene 0 with every source's masks and
    // `immediately` false.
    const TuningModel& live = records.currentProfile;
    const auto attenuation = static_cast<float>(mainVolumeAttenuation(live.mainVolume));
    push(t, "Main_Volume_Ctrl", {}, [&] { return link.Main_Volume_Ctrl(attenuation, false); });
    const auto mute = static_cast<uint8_t>(live.mainVolumeMute);
    push(t, "Mute_Ctrl", {}, [&] { return link.Mute_Ctrl(mute, false); });
    sendRecord(t, live, 0, true, false);
    finishPush(t);
}

void ScenesProfiles::ReadSceneValues(int scene) {
    // Scenes outside 1..kSceneCount return at once and leave mMisses unchanged.
    if (scene < 1 || scene > kSceneCount) return;
    using proto::Command;
    DeviceLink& link = mCtx.link;
    ExchangeTally t(link);
    const auto n = static_cast<uint8_t>(scene);
    DebugLogA("read scene sceneId(%d)\n", scene);
    // Listed as "ReadScene" in the failure list, since it is named by text rather than a Command.
    t.run("ReadScene", [&] { return link.ReadScene(n, 255); });
    // The stored scene's band counts decide the equalizer requests below.
    mEventsApplied();

    t.run(Command::Get_CH_Type, [&] { return link.Get_CH_Type(n, 0, 0, 6); });
    t.run(Command::Get_CH_Link, [&] { return link.Get_CH_Link(n); });
    t.run(Command::Get_CH_Lock, [&] { return link.Get_CH_Lock(n); });
    t.run(Command::Get_Ch_Solo, [&] { return link.Get_Ch_Solo(n, 0, 0, kLastOutput); });

    t.run(Command::Get_Filter, [&] { return link.Get_Filter(n, 0, 0, 3); });
    t.run(Command::Get_Filter, [&] { return link.Get_Filter(n, 0, 4, 7); });
    t.run(Command::Get_PEQ_Bypass, [&] { return link.Get_PEQ_Bypass(n, 0, 0, kLastOutput); });
    // Runs after the fence above, so the band counts come from the scene record that ReadScene's
    // answers filled.
    ReadEqualizerBands(link, t, mCtx.records, scene);

    t.run(Command::Get_Delay, [&] { return link.Get_Delay(n, 0, 0, kLastOutput); });
    t.run(Command::Get_Trim, [&] { return link.Get_Trim(n, 0, 0, kLastOutput); });
    t.run(Command::Get_Mute_Ch, [&] { return link.Get_Mute_Ch(n, 0, 0, kLastOutput); });
    t.run(Command::Get_Phase, [&] { return link.Get_Phase(n, 0, 0, kLastOutput); });

    for (uint8_t s = 0; s < kSourceCount; ++s) {
        t.run(Command::Get_Mix_Ch, [&] { return link.Get_Mix_Ch(n, s, 0, kLastOutput); });
    }
    for (uint8_t s = 0; s < kSourceCount; ++s) {
        for (uint8_t j = 0; j < sourceInputCount(s); ++j) {
            t.run(Command::Get_Input_Mix_CH_Trim,
                  [&] { return link.Get_Input_Mix_CH_Trim(n, s, j, 0, kLastOutput); });
        }
    }
    for (uint8_t name = 1; name <= 9; ++name) {
        t.run(Command::Get_Scene_Name, [&] { return link.Get_Scene_Name(name); });
    }
    if (!t.failed().empty()) {
        DebugLogA("read scene %d: %zu answers missing: %s\n", scene, t.failed().size(),
                  listNames(t.failed()).c_str());
    }
    // Replaces mMisses with this read's list, which is empty when every answer came.
    mMisses.set(t.failed());
}

void ScenesProfiles::sceneSaved(int scene) {
    // Forwarded only while a scene window is registered; with no view the acknowledgement is
    // dropped.
    if (mView) mView->sceneSaved(scene);
}

void ScenesProfiles::sceneDeleted(int scene) {
    if (mView) mView->sceneDeleted(scene);
}

void ScenesProfiles::currentScene(int scene) {
    if (mView) mView->currentScene(scene);
}

}  // namespace norvane
