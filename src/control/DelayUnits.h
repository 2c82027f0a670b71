#pragma once
// The delay's display units: milliseconds, centimetres and inches of sound travel, with the
// limits 15.0 ms = 519 cm = 204 in. Values shown in centimetres or inches snap to that unit's
// grid, and the stored delay snaps with them.

#include <string>

namespace norvane {

enum class DelayUnit { Milliseconds = 0, Centimetres = 1, Inches = 2 };

constexpr float kMaxDelayMs = 15.0f;
constexpr int kMaxDelayCm = 519;
constexpr int kMaxDelayIn = 204;
constexpr int kDelaySliderMax = 15000;  // the delay slider holds microseconds

struct DelayDisplay {
    float ms;          // the stored value: clamped, and snapped in cm or in
    std::string text;  // "%.3f ms", "%d cm" or "%d in", with the unit's word in the language
};

// The short word of a unit in the current language ("ms", "cm", "in" in English).
std::string delayUnitWord(DelayUnit unit);

// A delay in milliseconds as the unit shows it.
DelayDisplay delayForDisplay(float ms, DelayUnit unit);
// A value typed in the unit's terms (negative counts as 0).
DelayDisplay delayFromTyped(double value, DelayUnit unit);
// The text of a stored delay in a unit, without changing the delay (the unit switch).
std::string delayText(float ms, DelayUnit unit);

}  // namespace norvane
