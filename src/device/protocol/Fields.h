#pragma once
// The ranges of the command fields. A value outside its field's range never wraps:
//  - a quantity (delay, trim, volume, gain, Q, frequency, slope, level, on/off) saturates at
//    its range, so the device gets the nearest value it can take;
//  - a name (scene, channel, role, source code, filter type, vice source, input mask) has no
//    nearest meaning: a command carrying one outside its range is refused before it is sent.
// The command line checks its arguments against the same fields.

#include <algorithm>
#include <cmath>
#include <string>

namespace norvane::proto {

enum class OutOfRange { Saturate, Refuse };

// A whole-number field.
struct IntField {
    const char* name;  // as the command line calls the argument
    int min;
    int max;
    OutOfRange outside;
    int alsoAllowed = -1;  // a value outside min..max that is allowed (-1: none)

    constexpr bool allows(int v) const {
        return (v >= min && v <= max) || (alsoAllowed >= 0 && v == alsoAllowed);
    }
    constexpr int saturate(int v) const { return allows(v) ? v : std::clamp(v, min, max); }
};

// A fractional field; always a quantity. NaN counts as 0 before it saturates, so a NaN delay
// or gain goes out as 0 and a NaN Q as the lowest Q.
struct RealField {
    const char* name;
    double min;
    double max;

    double saturate(double v) const { return std::clamp(std::isnan(v) ? 0.0 : v, min, max); }
};

// "NAME MIN to MAX" (with ", or ALSO"), for messages.
std::string describeRange(const IntField& f);
std::string describeRange(const RealField& f);

namespace field {

// Names.
inline constexpr IntField kScene{"scene", 0, 10, OutOfRange::Refuse};
inline constexpr IntField kFromScene{"from_scene", 0, 10, OutOfRange::Refuse};
inline constexpr IntField kToScene{"to_scene", 0, 10, OutOfRange::Refuse, 255};  // 255: read only
inline constexpr IntField kChannel{"channel", 0, 7, OutOfRange::Refuse};
inline constexpr IntField kFirst{"first", 0, 7, OutOfRange::Refuse};
inline constexpr IntField kLast{"last", 0, 7, OutOfRange::Refuse};
inline constexpr IntField kFirstOut{"first_out", 0, 7, OutOfRange::Refuse};
inline constexpr IntField kLastOut{"last_out", 0, 7, OutOfRange::Refuse};
inline constexpr IntField kCh{"ch", 0, 7, OutOfRange::Refuse};
inline constexpr IntField kViceCh{"vice_ch", 0, 7, OutOfRange::Refuse};
inline constexpr IntField kSourceCode{"source_code", 0x51, 0x59, OutOfRange::Refuse};
inline constexpr IntField kViceSource{"vice_source", 0, 9, OutOfRange::Refuse};
inline constexpr IntField kRole{"role", 0, 24, OutOfRange::Refuse};
inline constexpr IntField kFilterType{"type", 0, 3, OutOfRange::Refuse};
// One byte while the amplifier has fewer than 9 inputs, else two.
inline constexpr IntField kInputMask{"input_mask", 0, 0xFF, OutOfRange::Refuse};
inline constexpr IntField kWideInputMask{"input_mask", 0, 0xFFFF, OutOfRange::Refuse};

// Quantities.
inline constexpr IntField kFreq{"freq_hz", 20, 20000, OutOfRange::Saturate};
inline constexpr IntField kSlope{"slope", 0, 8, OutOfRange::Saturate};
inline constexpr IntField kMute{"mute", 0, 1, OutOfRange::Saturate};
inline constexpr IntField kPhase{"phase", 0, 1, OutOfRange::Saturate};
inline constexpr IntField kBypass{"bypass", 0, 1, OutOfRange::Saturate};
inline constexpr IntField kLink{"link", 0, 1, OutOfRange::Saturate};
inline constexpr IntField kLock{"lock", 0, 1, OutOfRange::Saturate};
inline constexpr IntField kAmpMute{"t_mute", 0, 1, OutOfRange::Saturate};
inline constexpr IntField kInputLevel{"trim", 0, 100, OutOfRange::Saturate};
inline constexpr IntField kViceGain{"vice_gain", 0, 48, OutOfRange::Saturate};  // -32 .. +16 dB
inline constexpr RealField kDelayMs{"delay_ms", 0.0, 15.0};
inline constexpr RealField kTrimAttenuation{"attenuation_db", 0.0, 60.0};
inline constexpr RealField kMainAttenuation{"attenuation_db", 0.0, 66.0};
inline constexpr RealField kEqGain{"gain_db", -18.0, 12.0};
inline constexpr RealField kQ{"q", 0.5, 9.0};

}  // namespace field

}  // namespace norvane::proto
