#include "dsp/BiquadPower.h"

namespace norvane::dsp {

namespace {

// a + b as a rounded sum and its exact rounding error (Knuth's two-sum).
struct ExactSum {
    double sum;
    double error;
};
ExactSum twoSum(double a, double b) {
    const double s = a + b;
    const double bv = s - a;
    const double av = s - bv;
    return {s, (a - av) + (b - bv)};
}

}  // namespace

PowerTerms powerTerms(double c0, double c1, double c2) {
    // c0 + c1 + c2 correct to about one rounding of the result, however much the coefficients
    // cancel (a section far below the sampling rate has c0 + c1 + c2 near 0).
    const ExactSum outer = twoSum(c0, c2);
    const ExactSum all = twoSum(outer.sum, c1);
    const double odd = c0 - c2;
    return {all.sum + (outer.error + all.error), outer.sum / 2.0, odd * odd};
}

BiquadPower biquadPower(const Biquad& b) {
    return {powerTerms(b.num[0], b.num[1], b.num[2]), powerTerms(1.0, b.den[1], b.den[2])};
}

}  // namespace norvane::dsp
