// Reading the device's live settings into the records on the read-back thread; the answers
// reach the records as events that the UI thread applies.
#include "control/ReadBack.h"

#include <algorithm>
#include <chrono>

#include "app/AppInfo.h"
#include "app/Log.h"
#include "control/ConnectionControl.h"
#include "model/InputSource.h"

namespace norvane {

namespace {
constexpr uint8_t kLastOutput = kOutputCount - 1;
}

void ReadEqualizerBands(DeviceLink& link, const TuningRecords& records, int scene) {
    const TuningModel* record = records.record(scene);
    if (!record) return;
    for (int ch = 0; ch < kOutputCount; ++ch) {
        const int bands = record->eqSizeFor(ch);
        for (int first = 0; first < bands; first += 8) {
            const int last = std::min(first + 7, bands - 1);
            link.Get_EQ(static_cast<uint8_t>(scene), 0, static_cast<uint8_t>(ch),
                        static_cast<uint8_t>(first), static_cast<uint8_t>(last));
        }
    }
}

int ConnectionControl::PC_UI_Status_Init() {
    const auto start = std::chrono::steady_clock::now();
    DebugLogA("PC_UI_Status_Init\n");
    mCtx.link.PC_Connect(1);
    if (mCtx.link.Hand_Connect() == LinkResult::NoAnswer) return -1;
    if (mCtx.link.Model() != kModelId || !mCtx.link.McuIsNormalMode()) return 0;

    mCtx.link.Get_Source();
    mCtx.link.Get_Main_Volume();
    mCtx.link.Get_Subwoofer_Volume();
    mCtx.link.Get_Mute();
    mCtx.link.Get_Amp_Mute();
    mCtx.link.Get_Speaker_Config();
    mCtx.link.Get_Scene_Valid();

    mCtx.link.Get_Delay(0, 0, 0, kLastOutput);
    mCtx.link.Get_CH_Type(0, 0, 0, kLastOutput);
    mCtx.link.Get_Ch_Solo(0, 0, 0, kLastOutput);
    mCtx.link.Get_CH_Link(0);
    mCtx.link.Get_CH_Lock(0);

    mCtx.link.Get_Filter(0, 0, 0, 3);
    mCtx.link.Get_Filter(0, 0, 4, 7);
    mCtx.link.Get_PEQ_Bypass(0, 0, 0, kLastOutput);
    ReadEqualizerBands(mCtx.link, mCtx.records, 0);

    mCtx.link.Get_Trim(0, 0, 0, kLastOutput);
    mCtx.link.Get_Mute_Ch(0, 0, 0, kLastOutput);
    mCtx.link.Get_Phase(0, 0, 0, kLastOutput);

    for (uint8_t s = 0; s < kSourceCount; ++s) mCtx.link.Get_Mix_Ch(0, s, 0, kLastOutput);
    for (uint8_t s = 0; s < kSourceCount; ++s) {
        for (uint8_t j = 0; j < sourceInputCount(s); ++j) {
            mCtx.link.Get_Input_Mix_CH_Trim(0, s, j, 0, kLastOutput);
        }
    }
    for (uint8_t s = 0; s < kSourceCount; ++s) {
        for (uint8_t j = 0; j < sourceInputCount(s); ++j) mCtx.link.Get_Mix_Source2(0, s, j);
    }
    for (uint8_t scene = 1; scene <= kSceneCount; ++scene) mCtx.link.Get_Scene_Name(scene);

    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    DebugLogA("PC_UI_Status_Init done (%ld ms)\n", static_cast<long>(ms));
    return 0;
}

}  // namespace norvane
