/*
 * Builds the coefficients of one peaking equalizer section and evaluates its response in dB.
 * PeakingResponseDb designs the section with DesignPeaking, then hands it to EvaluateSectionsDb as
 * a single second-order section, which does the frequency evaluation and the output-length check.
 */
#include "dsp/PeakingFilter.h"

#include <cmath>

#include "dsp/CurveConstants.h"
#include "dsp/SectionResponse.h"

namespace norvane::dsp {

Biquad DesignPeaking(double sampleRate, double centreHz, double gainDb, double q) {
    // Written so that NaN fails the test too.
    if (!(q > 0.0) || !(centreHz > 0.0) || !(sampleRate > 0.0)) return Biquad{};

    const double a = std::pow(10.0, gainDb / 20.0);
    const double w0 = kTwoPi * centreHz / sampleRate;
    const double s = std::sin(w0);
    const double c = std::cos(w0);
    const double w1 = (std::sqrt(4.0 * q * q + 1.0) - 1.0) * w0 / (2.0 * q);
    double t = std::sin(w1) * s / (2.0 * (std::cos(w1) - c));
    if (a < 1.0) t *= a;

    const double d = 2.0 * t + s;
    Biquad b;
    b.den = {1.0, -4.0 * t * c / d, (2.0 * t - s) / d};
    // The middle numerator coefficient is the same -4tc/D as the denominator's, so only the outer
    // coefficients differ between a boost and a cut.
    b.num = {(2.0 * t + a * s) / d, b.den[1], (2.0 * t - a * s) / d};
    return b;
}

bool PeakingResponseDb(double sampleRate, double centreHz, double gainDb, double q,
                       std::span<const double> freqs, std::span<double> outDb) {
    const Biquad b = DesignPeaking(sampleRate, centreHz, gainDb, q);
    // Order 2 with one section, so both coefficient arrays of the Biquad must hold at least three
    // values.
    return EvaluateSectionsDb(b.num, b.den, 2, 1, sampleRate, freqs, outDb);
}

}  // namespace norvane::dsp
