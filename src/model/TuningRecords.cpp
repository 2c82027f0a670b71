/*
 * Converts scene names between UTF-16 text and their fixed, zero-filled eight-unit form. It also
 * maps device scene numbers to records and to bits of the valid mask.
 */
#include "model/TuningRecords.h"

#include <algorithm>

namespace norvane {

SceneName makeSceneName(std::u16string_view text) {
    SceneName name{};
    size_t n = std::min(text.size(), name.size());
    // Keep a surrogate pair whole: a high surrogate without its low half is no character.
    if (n == name.size() && text.size() > n && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) {
        // For example, a nine-unit text with a high surrogate at index 7 keeps seven units, and
        // name[7] stays zero.
        --n;
    }
    for (size_t i = 0; i < n; ++i) name[i] = text[i];
    return name;
}

std::u16string sceneNameText(const SceneName& name) {
    std::u16string text;
    for (char16_t unit : name) {
        // A full eight-unit name has no zero unit, so all eight units are returned.
        if (unit == 0) break;
        text += unit;
    }
    return text;
}

TuningModel* TuningRecords::record(int scene) {
    if (scene == 0) return &currentProfile;
    if (scene < 1 || scene > kSceneCount) return nullptr;
    return &sceneArray[static_cast<size_t>(scene - 1)];
}

const TuningModel* TuningRecords::record(int scene) const {
    if (scene == 0) return &currentProfile;
    if (scene < 1 || scene > kSceneCount) return nullptr;
    return &sceneArray[static_cast<size_t>(scene - 1)];
}

bool TuningRecords::sceneHasData(int scene) const {
    if (scene < 1 || scene > kSceneCount) return false;
    // Scene 3 tests bit 2. The shift is done on an unsigned copy of the mask.
    return (static_cast<uint32_t>(sceneValidMask) >> (scene - 1)) & 1u;
}

}  // namespace norvane
