#pragma once
// The partner rule of output linking: each output whose role has a mirror is paired with the
// first other output (in ascending order) that holds that mirror. A role without a mirror
// (empty, center, mono subwoofer) has no partner, so it is never paired with an empty output.

#include "model/TuningModel.h"

namespace norvane {

// Recomputes `linkOutputs` of `model` from its `outputs`.
void computeLinkPartners(TuningModel& model);

}  // namespace norvane
