#include "control/DelayUnits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace norvane {

namespace {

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

int unitMax(DelayUnit u) { return u == DelayUnit::Centimetres ? kMaxDelayCm : kMaxDelayIn; }
const char* unitFormat(DelayUnit u) { return u == DelayUnit::Centimetres ? "%d cm" : "%d in"; }

}  // namespace

DelayDisplay delayForDisplay(float ms, DelayUnit unit) {
    const float x = std::isnan(ms) ? 0.0f : std::clamp(ms, 0.0f, kMaxDelayMs);
    if (unit == DelayUnit::Milliseconds) return {x, format("%.3f ms", static_cast<double>(x))};
    const int max = unitMax(unit);
    const int n = static_cast<int>(std::roundf(x * static_cast<float>(max) / kMaxDelayMs));
    return {static_cast<float>(n) * kMaxDelayMs / static_cast<float>(max), format(unitFormat(unit), n)};
}

DelayDisplay delayFromTyped(double value, DelayUnit unit) {
    if (!(value > 0.0)) value = 0.0;  // negative and NaN count as 0
    if (unit == DelayUnit::Milliseconds) {
        const auto ms = static_cast<float>(std::min(value, static_cast<double>(kMaxDelayMs)));
        return {ms, format("%.3f ms", static_cast<double>(ms))};
    }
    const int max = unitMax(unit);
    const int n = static_cast<int>(std::min(value, static_cast<double>(max)));
    return {static_cast<float>(n) * kMaxDelayMs / static_cast<float>(max), format(unitFormat(unit), n)};
}

std::string delayText(float ms, DelayUnit unit) {
    if (unit == DelayUnit::Milliseconds) return format("%.3f ms", static_cast<double>(ms));
    const int t = static_cast<int>(ms * 1000.0f);
    const float n = std::roundf(static_cast<float>(t) * static_cast<float>(unitMax(unit)) / 15.0f / 1000.0f);
    return format(unitFormat(unit), static_cast<int>(n));
}

}  // namespace norvane
