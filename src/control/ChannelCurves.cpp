/*
 * Builds the DSP curve input for one output channel from the tuning model, and writes the computed
 * response into that channel's slot of model.responseCurves. curveInputFor copies the band count,
 * bypass flag, bands and both crossover filters. ComputeChannelCurve hands that input to
 * dsp::ComputeChannelCurve and copies the resulting frequency and gain arrays.
 * ComputeAllChannelCurves repeats this for every output, each with its own bypass flag.
 */
#include "control/ChannelCurves.h"

#include <algorithm>

namespace norvane {

dsp::ChannelCurveInput curveInputFor(const TuningModel& model, int channel) {
    dsp::ChannelCurveInput in;
    if (!validChannel(channel)) return in;
    const OutputChannel& ch = model.channels[channel];
    in.eqSize = model.eqSizeFor(channel);
    in.bypass = ch.bypass;
    const auto bands = model.eqArray(channel);
    // The loop stops at eqSize or at the band array's size, whichever is smaller, so an eqSize
    // larger than the array copies only the bands that exist.
    for (int b = 0; b < in.eqSize && b < static_cast<int>(bands.size()); ++b) {
        const EqBand& band = bands[b];
        in.bands[b] = {band.eqGain, band.eqFactor, band.freq, band.enable};
    }
    const Crossover& x = ch.crossover;
    in.hp = {x.hp.fs(), x.hp.type(), x.hp.slope(), x.hp.bypass()};
    in.lp = {x.lp.fs(), x.lp.type(), x.lp.slope(), x.lp.bypass()};
    return in;
}

bool ComputeChannelCurve(TuningModel& model, int channel, bool eqBypassed) {
    if (!validChannel(channel)) return false;
    dsp::ChannelCurve curve;
    ResponseCurve& target = model.responseCurves[channel];
    if (!dsp::ComputeChannelCurve(curveInputFor(model, channel), eqBypassed, dsp::kCurvePoints,
                                  curve)) {
        return true;  // no bands: the last curve stays
    }
    std::copy(curve.curveFreq.begin(), curve.curveFreq.end(), target.curveFreq.begin());
    std::copy(curve.curveGain.begin(), curve.curveGain.end(), target.curveGain.begin());
    return true;
}

void ComputeAllChannelCurves(TuningModel& model) {
    for (int c = 0; c < kOutputCount; ++c) ComputeChannelCurve(model, c, model.channels[c].bypass);
}

}  // namespace norvane
