#pragma once
// The values of the output strips' controls: slider positions, edit texts and their limits,
// shared by the strips' operations (OutputStrips.cpp, OutputRoles.cpp).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/TextCatalog.h"
#include "control/MainVolume.h"
#include "model/ModelLimits.h"

namespace norvane::strips {

constexpr int kVolumeSliderMin = -600;  // tenths of dB
constexpr int kVolumeSliderMax = 0;
constexpr int kVolumeStep = 10;
constexpr int kDelayStep = 21;  // microseconds
constexpr uint8_t kLowPass = 1, kHighPass = 2;
constexpr int kResetRoles[kOutputCount] = {6, 12, 15, 18, 22, 23};

inline std::string printed(const char* format, int value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

// The volume edit's text for a slider position.
inline std::string volumeText(int slider) {
    return slider <= kVolumeSliderMin ? "${off}" : printed("%ddB", slider / 10);
}

inline int sliderOf(float gain) {
    return std::clamp(static_cast<int>(std::lround(gain * 10.0f)), kVolumeSliderMin,
                      kVolumeSliderMax);
}

// The value of a channel's volume edit: whole dB, or -60 when it shows "${off}".
inline int editValue(float gain) {
    const int slider = sliderOf(gain);
    return slider <= kVolumeSliderMin ? -60 : slider / 10;
}

inline bool isOffText(const std::string& text) {
    return text == TextCatalog::Global().GetText("${off}") || text == "${off}";
}

// An edit's text read as an integer: its leading number, 0 when there is none.
inline int leadingInt(const std::string& text) {
    const long v = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(v, -1000000, 1000000));
}

inline int sliderOfDelay(float ms) {
    return static_cast<int>(std::lround(ms * 1000.0f));
}

// The main volume edit's text for a stored position: "${off}" at the bottom, a dash for a
// record no amplifier has filled yet (its reset value lies outside the slider's range).
inline std::string mainVolumeText(int stored) {
    if (stored < kMainVolumeMin || stored > kMainVolumeMax) return "\u2013";
    return stored == kMainVolumeMin ? "${off}" : printed("%d", stored);
}

}  // namespace norvane::strips
