#pragma once
// The equalizer and crossover editor of the current output and the response curves: which
// output the editor shows, its curve, and the redraws.

#include "control/ControlContext.h"
#include "control/ControlView.h"
#include "control/DeviceEventApply.h"

namespace norvane {

class EqualizerControl {
public:
    EqualizerControl(ControlContext ctx, EqualizerView& view) : mCtx(ctx), mView(view) {}

    // The editor shows output `ch`: its controls, its freshly computed curve, and the redraw.
    void ShowChannel(int ch);
    // Only the controls of output `ch` (its curve stays).
    void ShowControls(int ch) { mView.channelSelected(ch); }
    // Every output's curve from the records (after a read-back).
    void RecomputeAllCurves();
    void UpdateEqualizer(int selectedBand) { mView.updateEqualizer(selectedBand); }
    // A device event about a crossover, band or bypass refreshes the editor when it concerns
    // the output shown. True when the event was one of these.
    bool refresh(const ModelUpdate& u);

private:
    ControlContext mCtx;
    EqualizerView& mView;
};

}  // namespace norvane
