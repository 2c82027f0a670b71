#pragma once
// The response curves of the output channels, computed from the tuning model.

#include "dsp/ChannelCurve.h"
#include "model/TuningModel.h"

namespace norvane {

// The curve input of one output channel of `model` (its bands, band count, crossover).
dsp::ChannelCurveInput curveInputFor(const TuningModel& model, int channel);

// Recomputes `model.responseCurves[channel]` with `eqBypassed` and 512 points. A channel with
// no bands keeps its last curve. False for a channel that does not exist.
bool ComputeChannelCurve(TuningModel& model, int channel, bool eqBypassed);

// All six channels, each with its own equalizer bypass flag.
void ComputeAllChannelCurves(TuningModel& model);

}  // namespace norvane
