/*
 * Converts delay values between stored milliseconds and the text shown in milliseconds,
 * centimetres or inches. Centimetre and inch values are whole counts on a grid that maps the full
 * count onto kMaxDelayMs, so delayForDisplay and delayFromTyped return a stored value snapped to
 * that grid. delayText only formats and leaves the stored value as it is.
 */
#include "control/DelayUnits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/TextCatalog.h"

namespace norvane {

namespace {

// Writes into a 32-byte buffer, so longer output is cut off; the delay formats stay far below
// that.
std::string format(const char* f, double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}
std::string format(const char* f, int v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

int unitMax(DelayUnit u) {
    return u == DelayUnit::Centimetres ? kMaxDelayCm : kMaxDelayIn;
}

// "15.000 ms", "519 cm", "204 in": the number, then the unit's short word.
std::string withUnit(const std::string& number, DelayUnit u) {
    return number + " " + delayUnitWord(u);
}
std::string shownMs(double ms) {
    return withUnit(format("%.3f", ms), DelayUnit::Milliseconds);
}
std::string shownCount(int n, DelayUnit u) {
    return withUnit(format("%d", n), u);
}

}  // namespace

DelayDisplay delayForDisplay(float ms, DelayUnit unit) {
    // NaN becomes 0, and other values are held to 0..kMaxDelayMs before any conversion.
    const float x = std::isnan(ms) ? 0.0f : std::clamp(ms, 0.0f, kMaxDelayMs);
    if (unit == DelayUnit::Milliseconds) return {x, shownMs(static_cast<double>(x))};
    const int max = unitMax(unit);
    // Rounds to the nearest count and converts back, so the stored delay moves onto the grid: 1.0
    // ms in inches gives round(204 / 15) = 14 in, stored as 14 * 15 / 204 ≈ 1.029 ms.
    const int n = static_cast<int>(std::roundf(x * static_cast<float>(max) / kMaxDelayMs));
    return {static_cast<float>(n) * kMaxDelayMs / static_cast<float>(max), shownCount(n, unit)};
}

DelayDisplay delayFromTyped(double value, DelayUnit unit) {
    if (!(value > 0.0)) value = 0.0;  // negative and NaN count as 0
    if (unit == DelayUnit::Milliseconds) {
        const auto ms = static_cast<float>(std::min(value, static_cast<double>(kMaxDelayMs)));
        return {ms, shownMs(static_cast<double>(ms))};
    }
    const int max = unitMax(unit);
    // Typed counts are truncated, not rounded: 12.7 cm becomes 12 cm, stored as 12 * 15 / 519 ≈
    // 0.347 ms.
    const int n = static_cast<int>(std::min(value, static_cast<double>(max)));
    return {static_cast<float>(n) * kMaxDelayMs / static_cast<float>(max), shownCount(n, unit)};
}

std::string delayText(float ms, DelayUnit unit) {
    if (unit == DelayUnit::Milliseconds) return shownMs(static_cast<double>(ms));
    // Works in whole microseconds and divides by the 15 ms limit: 5 ms in centimetres gives
    // round(5000 * 519 / 15 / 1000) = 173 cm.
    const int t = static_cast<int>(ms * 1000.0f);
    const float n =
        std::roundf(static_cast<float>(t) * static_cast<float>(unitMax(unit)) / 15.0f / 1000.0f);
    return shownCount(static_cast<int>(n), unit);
}

std::string delayUnitWord(DelayUnit unit) {
    struct Word {
        const char* key;
        const char* fallback;
    };
    static constexpr Word kWords[] = {
        {"${unit_ms_short}", "ms"}, {"${unit_cm_short}", "cm"}, {"${unit_in_short}", "in"}};
    // The table is indexed by the enum's value, so its order has to match Milliseconds,
    // Centimetres, Inches.
    const Word& w = kWords[static_cast<int>(unit)];
    const std::string text = TextCatalog::Global().GetText(w.key);
    // Without language texts (a program that loaded none) the key comes back unresolved.
    return text.empty() || text.rfind("${", 0) == 0 ? w.fallback : text;
}

}  // namespace norvane
