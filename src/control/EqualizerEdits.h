#pragma once
// The edits of the equalizer and crossover editor: the band rows (edits, gain sliders, steps,
// points), the drags of the curve control, the crossover controls, and the bypass, reset and
// mode buttons. Each edit changes the live record for every output it reaches (eq::EditTargets),
// queues EQ_Ctrl, Filter_Ctrl, PEQ_Bypass_Ctrl or PEQ_Reset_Ctrl (scene 0, source 0) and
// refreshes the editor through EqualizerControl. The window hands over what it read from its
// controls (texts, slider positions, combo indexes); nothing here touches a control.
//
// UI thread only. Commands queued while not connected are dropped by the link.

#include <string>
#include <vector>

#include "control/ControlContext.h"
#include "control/ControlView.h"
#include "control/EqualizerControl.h"

namespace norvane {

// What the curve control reports a drag of.
enum class CurveKind { Band = 0, HighPass = 1, LowPass = 2 };

// The values the curve control holds after a drag notification.
struct CurveEdit {
    int freq = 0;  // the dragged band's frequency, Hz
    float q = 0.0f;
    float gain = 0.0f;  // dB
    int hpFreq = 0;     // the high-pass and low-pass corners, Hz
    int lpFreq = 0;
};

class EqualizerEdits {
public:
    EqualizerEdits(ControlContext ctx, EqualizerControl& display, DialogView& dialogs)
        : mCtx(ctx), mDisplay(display), mDialogs(dialogs) {}

    // --- Bands (b = 0..30; a band at or beyond the output's band count is left alone) ---
    // A drag of the curve control: band `index`, or a crossover corner.
    void EqualizerCallback(int index, CurveKind kind, const CurveEdit& edit);
    // Commits the three edits of band b: "1k5" reads 1500 Hz, a frequency outside 20..20000
    // keeps the stored one, Q is held to 0.5..9.0 and the gain to the slider's range.
    void SetChEqEdit(int b, const std::string& freqText, const std::string& qText,
                     const std::string& gainText);
    // The gain slider of band b moved; the frequency and Q come from the band's edits.
    void SetChEqSlider(int b, int sliderTenths, const std::string& freqText,
                       const std::string& qText);
    // One step up or down: frequency on the logarithmic scale, gain by 0.1 dB, Q by 0.05.
    void SetEqFreqUp(int b, bool up);
    void SetEqGainUp(int b, bool up);
    void SetEqQUp(int b, bool up);
    // pt_enable_%d clicked: a band that acts is switched off (sent as 0 dB, its gain kept), a
    // band switched off with a gain is switched on again.
    void OnEqEnable(int b);

    // --- Crossover ---
    // A typed corner frequency ("k" notation too); the high-pass stays at or below the
    // low-pass and the other way round. Text without a number keeps the stored corner.
    void SetCornerFreq(Filter filter, const std::string& text);
    // One logarithmic step, bounded by the other corner.
    void SetCornerFreqUp(Filter filter, bool up);
    // A type item (1 Butterworth, 2 Linkwitz-Riley, 3 Bessel) or a slope item (0..8) chosen.
    void SetFilterType(Filter filter, int index);
    void SetFilterSlope(Filter filter, int index);

    // --- Buttons ---
    void SetOutputBypass();
    void SetOutputEqReset();
    void SetEqMode();

private:
    enum class Origin { Drag, Edit };
    // The common steps of every band edit: values for band b of the current output.
    void applyBand(int b, int freq, float q, float gain, Origin origin);
    // The current output leaves bypass: the other bands' gains of each bypassed target to 0.
    void leaveBypass(int b, const std::vector<int>& targets);
    void storeCorner(Filter filter, int freq);
    // Band b of the current output; null when the output does not use it.
    const EqBand* currentBand(int b) const;
    // The gain band b of the current output shows.
    float shownGain(int b) const;
    void sendBand(int ch, int b);
    void sendBypass(int ch);
    void sendFilter(int ch, Filter filter);
    bool confirmed(const char* question);

    ControlContext mCtx;
    EqualizerControl& mDisplay;
    DialogView& mDialogs;
};

}  // namespace norvane
