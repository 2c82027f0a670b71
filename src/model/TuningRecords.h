#pragma once
// The controller's tuning records: the live settings, the ten stored scenes of the device with
// their names, and the mask of scenes that hold data.
//
// Plain data without locks, like TuningModel: the UI thread writes, other threads read only
// while edits are blocked. About 630 KB: hold it on the heap (inside a heap object or through
// std::unique_ptr), never on a thread's stack.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/ModelLimits.h"
#include "model/TuningModel.h"

namespace norvane {

// A scene name: 16 bytes holding up to 8 UTF-16 code units, zero-filled after the text.
inline constexpr int kSceneNameUnits = 8;
using SceneName = std::array<char16_t, kSceneNameUnits>;
static_assert(sizeof(SceneName) == 16);

// `text` cut to 8 code units (a surrogate pair that would be split is dropped whole) and
// zero-filled.
SceneName makeSceneName(std::u16string_view text);
// The text of `name`, up to its first zero unit.
std::u16string sceneNameText(const SceneName& name);

struct TuningRecords {
    // Every record reset to defaults, names and mask zeroed.
    TuningRecords() = default;

    TuningModel currentProfile;                       // the live settings (scene 0)
    std::array<TuningModel, kSceneCount> sceneArray;  // device scenes 1..10
    std::array<SceneName, kSceneCount> sceneName{};   // names of scenes 1..10
    int32_t sceneValidMask = 0;                       // bit k set = device scene k+1 holds data

    // The record a device scene number addresses: 0 the live record, 1..10 sceneArray[n-1];
    // nullptr for any other number.
    TuningModel* record(int scene);
    const TuningModel* record(int scene) const;

    // True when stored scene `scene` (1..10) holds data; false for any other number.
    bool sceneHasData(int scene) const;
};

}  // namespace norvane
