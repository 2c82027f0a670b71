#pragma once
// What the equalizer and crossover editor shows: the output it edits, its band rows, its
// crossover controls, the bypass and mode buttons, and the response curves (recomputed here).
// The one place that turns the record into these controls: edits (EqualizerEdits), channel
// selection and device events all refresh through it. UI thread only.

#include "control/ControlContext.h"
#include "control/ControlView.h"
#include "control/DeviceEventApply.h"

namespace norvane {

class EqualizerControl {
public:
    EqualizerControl(ControlContext ctx, EqualizerView& view) : mCtx(ctx), mView(view) {}

    // The editor shows output `ch`: its title, band rows, crossover and bypass button, and the
    // curves with its own recomputed.
    void ShowChannel(int ch);
    // The band rows of output `ch`: rows below its band count enabled (frequency and Q only in
    // parametric mode), the others disabled and empty; then the bypass button.
    void UpdateBandControls(int ch);
    // The six crossover controls show the crossover of output `ch`.
    void SetFreqDivider(int ch);
    // Recomputes the curves of the outputs an edit reaches (the edited output, the synchronized
    // and the linked ones) and redraws the chart with `selectedBand` highlighted (-1 for none).
    // Both phases are timed and logged.
    void UpdateEqualizer(int selectedBand);
    // ch_show_%d: whether output `ch`'s curve is drawn beside the edited one.
    void ShowChannelCurve(int ch, bool shown);

    // Parametric mode (frequency and Q editable, the curve drags frequencies too) or graphic
    // mode (gains only). Graphic when the controller is made; never stored.
    bool parametric() const { return mParametric; }
    void SetParametric(bool parametric);
    // The band gain limits of the view's sliders, in dB.
    float minGain() const;
    float maxGain() const;

    // The read-back is applied: every output's curve anew and the editor's controls.
    void ReadBackDone();
    // A device event about a crossover, band or bypass refreshes the editor when it concerns
    // the output shown, and that output's curve while connected (after a read-back, which
    // draws them all at its end). True when the event was one of these.
    bool refresh(const ModelUpdate& u);

private:
    BandRow rowOf(int ch, int b) const;
    void showBypassButton(int ch);
    void redraw(int selectedBand);

    ControlContext mCtx;
    EqualizerView& mView;
    bool mParametric = false;
};

}  // namespace norvane
