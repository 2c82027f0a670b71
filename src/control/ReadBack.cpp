// Reading the device's live settings into the records on the read-back thread; the answers
// reach the records as events that the UI thread applies.
#include "control/ReadBack.h"

#include <algorithm>
#include <chrono>

#include "app/AppInfo.h"
#include "app/Log.h"
#include "app/TextCatalog.h"
#include "control/ConnectionControl.h"
#include "model/InputSource.h"

namespace norvane {

namespace {

using proto::Command;
// Index of the last output, so each ranged getter below asks for outputs 0 .. kLastOutput in one
// request.
constexpr uint8_t kLastOutput = kOutputCount - 1;

// Every live setting after the handshake, in the documented order.
void readLiveSettings(DeviceLink& link, ExchangeTally& t, const TuningRecords& records) {
    // Each getter goes through the tally, whose failed() list then names the commands that got no
    // answer. The first argument 0 throughout selects the live settings rather than a stored
    // scene.
    t.run(Command::Get_Source, [&] { return link.Get_Source(); });
    t.run(Command::Get_Main_Volume, [&] { return link.Get_Main_Volume(); });
    t.run(Command::Get_Subwoofer_Volume, [&] { return link.Get_Subwoofer_Volume(); });
    t.run(Command::Get_Mute, [&] { return link.Get_Mute(); });
    t.run(Command::Get_Amp_Mute, [&] { return link.Get_Amp_Mute(); });
    t.run(Command::Get_Speaker_Config, [&] { return link.Get_Speaker_Config(); });
    t.run(Command::Get_Scene_Valid, [&] { return link.Get_Scene_Valid(); });

    t.run(Command::Get_Delay, [&] { return link.Get_Delay(0, 0, 0, kLastOutput); });
    t.run(Command::Get_CH_Type, [&] { return link.Get_CH_Type(0, 0, 0, kLastOutput); });
    t.run(Command::Get_Ch_Solo, [&] { return link.Get_Ch_Solo(0, 0, 0, kLastOutput); });
    t.run(Command::Get_CH_Link, [&] { return link.Get_CH_Link(0); });
    t.run(Command::Get_CH_Lock, [&] { return link.Get_CH_Lock(0); });

    // Filters are asked in two requests, ranges 0-3 and 4-7, not as one 0 .. kLastOutput range
    // like the getters around them.
    t.run(Command::Get_Filter, [&] { return link.Get_Filter(0, 0, 0, 3); });
    t.run(Command::Get_Filter, [&] { return link.Get_Filter(0, 0, 4, 7); });
    t.run(Command::Get_PEQ_Bypass, [&] { return link.Get_PEQ_Bypass(0, 0, 0, kLastOutput); });
    // Band counts come from the live record (scene 0) as it stands now, so they decide how many
    // equalizer requests follow.
    ReadEqualizerBands(link, t, records, 0);

    t.run(Command::Get_Trim, [&] { return link.Get_Trim(0, 0, 0, kLastOutput); });
    t.run(Command::Get_Mute_Ch, [&] { return link.Get_Mute_Ch(0, 0, 0, kLastOutput); });
    t.run(Command::Get_Phase, [&] { return link.Get_Phase(0, 0, 0, kLastOutput); });

    // One Get_Mix_Ch per source, each covering every output.
    for (uint8_t s = 0; s < kSourceCount; ++s) {
        t.run(Command::Get_Mix_Ch, [&] { return link.Get_Mix_Ch(0, s, 0, kLastOutput); });
    }
    for (uint8_t s = 0; s < kSourceCount; ++s) {
        // One trim getter per input of each source; a source whose sourceInputCount is 0 sends
        // none.
        for (uint8_t j = 0; j < sourceInputCount(s); ++j) {
            t.run(Command::Get_Input_Mix_CH_Trim,
                  [&] { return link.Get_Input_Mix_CH_Trim(0, s, j, 0, kLastOutput); });
        }
    }
    for (uint8_t s = 0; s < kSourceCount; ++s) {
        for (uint8_t j = 0; j < sourceInputCount(s); ++j) {
            t.run(Command::Get_Mix_Source2, [&] { return link.Get_Mix_Source2(0, s, j); });
        }
    }
    // Stored scene names are numbered from 1 to kSceneCount; 0 is the live settings, not a name
    // slot.
    for (uint8_t scene = 1; scene <= kSceneCount; ++scene) {
        t.run(Command::Get_Scene_Name, [&] { return link.Get_Scene_Name(scene); });
    }
}

}  // namespace

void ReadEqualizerBands(DeviceLink& link, ExchangeTally& tally, const TuningRecords& records,
                        int scene) {
    const TuningModel* record = records.record(scene);
    // With no record for `scene`, nothing is asked and the tally is left unchanged.
    if (!record) return;
    for (int ch = 0; ch < kOutputCount; ++ch) {
        const int bands = record->eqSizeFor(ch);
        // Groups of eight: a channel with 10 bands is asked as 0-7 then 8-9, one with 8 bands as a
        // single 0-7 request, and one with 0 bands not at all.
        for (int first = 0; first < bands; first += 8) {
            const int last = std::min(first + 7, bands - 1);
            tally.run(Command::Get_EQ, [&] {
                return link.Get_EQ(static_cast<uint8_t>(scene), 0, static_cast<uint8_t>(ch),
                                   static_cast<uint8_t>(first), static_cast<uint8_t>(last));
            });
        }
    }
}

std::string readBackIncompleteText(const std::vector<std::string>& misses) {
    static constexpr std::string_view kKey = "${readback_incomplete}";
    const std::string count = std::to_string(misses.size());
    const std::string names = listNames(misses);
    std::string text = TextCatalog::Global().GetText(kKey);
    // The number goes in first and only then is "%s" searched for, so the digits cannot create a
    // placeholder. Only the first occurrence of each placeholder is replaced, and a "%d" inside a
    // name is never touched.
    const size_t number = text.find("%d");
    if (number != std::string::npos) text.replace(number, 2, count);
    const size_t list = text.find("%s");
    if (list != std::string::npos) text.replace(list, 2, names);
    // With neither placeholder, e.g. 2 misses, the text gets " 2: " and the listed names appended.
    if (number == std::string::npos && list == std::string::npos) {
        text += " " + count + ": " + names;
    }
    return text;
}

// Returns -1 only when the handshake gets no answer. It returns 0 otherwise, including for another
// model or an MCU outside normal mode, in which case nothing is read.
int ConnectionControl::PC_UI_Status_Init() {
    const auto start = std::chrono::steady_clock::now();
    DebugLogA("PC_UI_Status_Init\n");
    // Cleared before the handshake, so a connect that stops early does not leave misses from an
    // earlier read.
    mParts.misses.set({});
    mCtx.link.PC_Connect(1);
    if (mCtx.link.Hand_Connect() == LinkResult::NoAnswer) return -1;
    if (mCtx.link.Model() != kModelId || !mCtx.link.McuIsNormalMode()) return 0;

    ExchangeTally tally(mCtx.link);
    readLiveSettings(mCtx.link, tally, mCtx.records);
    if (!tally.failed().empty()) {
        DebugLogA("PC_UI_Status_Init: %zu answers missing: %s\n", tally.failed().size(),
                  listNames(tally.failed()).c_str());
    }
    // Set even when empty, replacing the previous list.
    mParts.misses.set(tally.failed());

    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    DebugLogA("PC_UI_Status_Init done (%ld ms)\n", static_cast<long>(ms));
    return 0;
}

}  // namespace norvane
