#pragma once
// A second-order section in the coefficient layout of EvaluateSectionsDb.

#include <array>

namespace norvane::dsp {

// H(z) = (num[0] + num[1]·z^-1 + num[2]·z^-2) / (den[0] + den[1]·z^-1 + den[2]·z^-2).
// den[0] is always 1.0; the evaluation never reads it and takes the leading coefficient as 1.
struct Biquad {
    std::array<double, 3> num{1.0, 0.0, 0.0};
    std::array<double, 3> den{1.0, 0.0, 0.0};

    // True when numerator and denominator are the same polynomial: the section passes every
    // frequency unchanged and contributes exactly 0 dB.
    bool isUnity() const { return num[0] == 1.0 && num[1] == den[1] && num[2] == den[2]; }

    bool operator==(const Biquad&) const = default;
};

}  // namespace norvane::dsp
