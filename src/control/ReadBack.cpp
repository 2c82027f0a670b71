// Reading the device's settings into the records: the full read-back of the live settings
// and the read of one stored scene. Both run on job threads; the answers reach the records as
// events that the UI thread applies.
#include <chrono>

#include "app/Log.h"
#include "control/EqualizerManager.h"
#include "model/InputSource.h"

namespace norvane {

namespace {
constexpr uint8_t kLastOutput = kOutputCount - 1;
}

void EqualizerManager::readEqualizerBands(int scene) {
    const TuningModel* record = mRecords->record(scene);
    if (!record) return;
    for (int ch = 0; ch < kOutputCount; ++ch) {
        const int bands = record->eqSizeFor(ch);
        for (int first = 0; first < bands; first += 8) {
            const int last = std::min(first + 7, bands - 1);
            mLink.Get_EQ(static_cast<uint8_t>(scene), 0, static_cast<uint8_t>(ch),
                         static_cast<uint8_t>(first), static_cast<uint8_t>(last));
        }
    }
}

int EqualizerManager::PC_UI_Status_Init() {
    const auto start = std::chrono::steady_clock::now();
    DebugLogA("PC_UI_Status_Init\n");
    mLink.PC_Connect(1);
    if (mLink.Hand_Connect() == LinkResult::NoAnswer) return -1;
    if (mLink.Model() != kSupportedModel || !mLink.McuIsNormalMode()) return 0;

    mLink.Get_Source();
    mLink.Get_Main_Volume();
    mLink.Get_Subwoofer_Volume();
    mLink.Get_Mute();
    mLink.Get_Amp_Mute();
    mLink.Get_Speaker_Config();
    mLink.Get_Scene_Valid();

    mLink.Get_Delay(0, 0, 0, kLastOutput);
    mLink.Get_CH_Type(0, 0, 0, kLastOutput);
    mLink.Get_Ch_Solo(0, 0, 0, kLastOutput);
    mLink.Get_CH_Link(0);
    mLink.Get_CH_Lock(0);

    mLink.Get_Filter(0, 0, 0, 3);
    mLink.Get_Filter(0, 0, 4, 7);
    mLink.Get_PEQ_Bypass(0, 0, 0, kLastOutput);
    readEqualizerBands(0);

    mLink.Get_Trim(0, 0, 0, kLastOutput);
    mLink.Get_Mute_Ch(0, 0, 0, kLastOutput);
    mLink.Get_Phase(0, 0, 0, kLastOutput);

    for (uint8_t s = 0; s < kSourceCount; ++s) mLink.Get_Mix_Ch(0, s, 0, kLastOutput);
    for (uint8_t s = 0; s < kSourceCount; ++s) {
        for (uint8_t j = 0; j < sourceInputCount(s); ++j) {
            mLink.Get_Input_Mix_CH_Trim(0, s, j, 0, kLastOutput);
        }
    }
    for (uint8_t s = 0; s < kSourceCount; ++s) {
        for (uint8_t j = 0; j < sourceInputCount(s); ++j) mLink.Get_Mix_Source2(0, s, j);
    }
    for (uint8_t scene = 1; scene <= kSceneCount; ++scene) mLink.Get_Scene_Name(scene);

    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    DebugLogA("PC_UI_Status_Init done (%ld ms)\n", static_cast<long>(ms));
    return 0;
}

void EqualizerManager::ReadSceneValues(int scene) {
    if (scene < 1 || scene > kSceneCount) return;
    const auto n = static_cast<uint8_t>(scene);
    DebugLogA("read scene sceneId(%d)\n", scene);
    mLink.ReadScene(n, 255);
    // The stored scene's band counts decide the equalizer requests below.
    WaitForEventsApplied();

    mLink.Get_CH_Type(n, 0, 0, 6);
    mLink.Get_CH_Link(n);
    mLink.Get_CH_Lock(n);
    mLink.Get_Ch_Solo(n, 0, 0, kLastOutput);

    mLink.Get_Filter(n, 0, 0, 3);
    mLink.Get_Filter(n, 0, 4, 7);
    mLink.Get_PEQ_Bypass(n, 0, 0, kLastOutput);
    readEqualizerBands(scene);

    mLink.Get_Delay(n, 0, 0, kLastOutput);
    mLink.Get_Trim(n, 0, 0, kLastOutput);
    mLink.Get_Mute_Ch(n, 0, 0, kLastOutput);
    mLink.Get_Phase(n, 0, 0, kLastOutput);

    for (uint8_t s = 0; s < kSourceCount; ++s) mLink.Get_Mix_Ch(n, s, 0, kLastOutput);
    for (uint8_t s = 0; s < kSourceCount; ++s) {
        for (uint8_t j = 0; j < sourceInputCount(s); ++j) {
            mLink.Get_Input_Mix_CH_Trim(n, s, j, 0, kLastOutput);
        }
    }
    for (uint8_t name = 1; name <= 9; ++name) mLink.Get_Scene_Name(name);
}

}  // namespace norvane
