/*
 * Builds one channel's response as a product of squared magnitudes. Each active crossover section
 * and each peaking band becomes power terms added to a PowerCascade over the grid's φ and σ
 * values, and finish turns the product into dB gains. The standard grid is shared; any other point
 * count builds a temporary grid of its own.
 */
#include "dsp/ChannelCurve.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>

#include "dsp/BiquadPower.h"
#include "dsp/CrossoverDesign.h"
#include "dsp/LogGrid.h"
#include "dsp/PeakingFilter.h"
#include "dsp/PowerCascade.h"

namespace norvane::dsp {

namespace {

void addCrossover(PowerCascade& cascade, CrossoverKind kind, const CurveFilter& filter) {
    // Only a bypass of exactly 1 skips the filter, and eqBypassed never affects the crossovers.
    if (filter.bypass == 1) return;
    for (const CrossoverSection& s : DesignCrossover(kind, filter.fs, filter.slope, filter.type)) {
        if (s.kind != SectionKind::Empty) cascade.add(biquadPower(sectionBiquad(kind, s)));
    }
}

}  // namespace

bool ComputeChannelCurve(const ChannelCurveInput& channel, bool eqBypassed, int count,
                         ChannelCurve& curve) {
    if (count < 2 || count > kCurvePoints) return false;
    const int bandCount = std::clamp(channel.eqSize, 0, kMaxCurveBands);
    if (bandCount == 0) return false;
    const size_t n = static_cast<size_t>(count);

    // The standard grid is built once; another count gets its own.
    std::optional<CurveGrid> own;
    const CurveGrid* grid = &standardCurveGrid();
    if (count != kCurvePoints) {
        own.emplace();
        // This grid is not a subset of the standard one. With a count of 2 it holds 24000 and
        // 48000 Hz.
        BuildLogGrid(kCurveSampleRate, std::span<double>(own->freqs.data(), n));
        for (size_t k = 0; k < n; ++k) {
            const PointTerms t = pointTerms(own->freqs[k], kCurveSampleRate);
            own->phi[k] = t.phi;
            own->sigma[k] = t.sigma;
        }
        grid = &*own;
    }
    const std::span<const double> freqs(grid->freqs.data(), n);
    const std::span<const double> phi(grid->phi.data(), n);
    const std::span<const double> sigma(grid->sigma.data(), n);

    PowerCascade cascade(phi, sigma);
    addCrossover(cascade, CrossoverKind::HighPass, channel.hp);
    addCrossover(cascade, CrossoverKind::LowPass, channel.lp);
    for (int j = 0; j < bandCount; ++j) {
        // Bands from eqSize on are never read, even when filled.
        const CurveBand& band = channel.bands[static_cast<size_t>(j)];
        const double gain = (eqBypassed || !band.enable) ? 0.0 : band.eqGain;
        if (gain == 0.0) continue;  // numerator equals denominator: exactly 0 dB
        const Biquad b = DesignPeaking(kCurveSampleRate, band.freq, gain, band.eqFactor);
        // A design whose coefficients still match is dropped, since it would only add 0 dB.
        if (b.isUnity()) continue;
        cascade.add(biquadPower(b));
    }

    std::copy(freqs.begin(), freqs.end(), curve.curveFreq.begin());
    cascade.finish(std::span<double>(curve.curveGain.data(), n));
    return true;
}

}  // namespace norvane::dsp
