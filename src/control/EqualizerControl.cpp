#include "control/EqualizerControl.h"

#include "control/ChannelCurves.h"

namespace norvane {

void EqualizerControl::ShowChannel(int ch) {
    TuningModel& m = mCtx.live();
    mView.channelSelected(ch);
    ComputeChannelCurve(m, ch, m.channels[ch].bypass);
    mView.updateEqualizer(-1);
}

void EqualizerControl::RecomputeAllCurves() {
    ComputeAllChannelCurves(mCtx.live());
}

bool EqualizerControl::refresh(const ModelUpdate& u) {
    using What = ModelUpdate::What;
    if (u.what != What::Crossover && u.what != What::EqBand && u.what != What::EqBypass) {
        return false;
    }
    if (u.channel == mCtx.live().currChannel) mView.channelSelected(u.channel);
    return true;
}

}  // namespace norvane
