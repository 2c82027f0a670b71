/*
 * Fills linkOutputs so that each output holds the index of its mirror-role partner, or -1.
 */
#include "model/LinkPartners.h"

#include "model/OutputRole.h"

namespace norvane {

void computeLinkPartners(TuningModel& model) {
    for (int n = 0; n < kOutputCount; ++n) {
        // Cleared first, so an output whose partner is gone loses its old link.
        model.linkOutputs[n] = -1;
        const int mirror = model.outputs[n] != 0 ? mirrorRole(model.outputs[n]) : 0;
        if (mirror == 0) continue;
        for (int i = 0; i < kOutputCount; ++i) {
            if (i != n && model.outputs[i] == mirror) {
                model.linkOutputs[n] = i;
                break;
            }
        }
    }
}

}  // namespace norvane
