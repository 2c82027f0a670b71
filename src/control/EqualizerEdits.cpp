// The band edits of the equalizer editor: the common steps every band edit takes, the band
// rows' edits, sliders, steps and points, and the curve control's drags.
#include "control/EqualizerEdits.h"

#include <algorithm>
#include <cmath>

#include "app/Log.h"
#include "control/EqValues.h"

namespace norvane {

using namespace eq;

namespace {

// A typed band frequency: outside 20..20000 Hz (or not a number) the band keeps its own.
int typedFreq(const std::string& text, const EqBand& band) {
    const int freq = ParseFrequency(text).value_or(0);
    return freq < kMinFreq || freq > kMaxFreq ? band.freq : freq;
}

float typedQ(const std::string& text) {
    return static_cast<float>(std::clamp<double>(ParseNumber(text), kMinQ, kMaxQ));
}

}  // namespace

void EqualizerEdits::sendBand(int ch, int b) {
    const EqBand& band = mCtx.live().eqArray(ch)[b];
    // The amplifier has no switch per band: a band switched off is sent as 0 dB.
    mCtx.link.EQ_Ctrl(0, 0, static_cast<uint8_t>(ch), static_cast<uint8_t>(b),
                      static_cast<uint16_t>(band.freq), band.eqFactor,
                      band.enable ? band.eqGain : 0.0f, false);
}

void EqualizerEdits::sendBypass(int ch) {
    const uint8_t value = mCtx.live().channels[ch].bypass ? 1 : 0;
    const auto c = static_cast<uint8_t>(ch);
    mCtx.link.PEQ_Bypass_Ctrl(0, 0, c, c, &value, false);
}

bool EqualizerEdits::confirmed(const char* question) {
    return mDialogs.ask(question, {"${confirm}", "${cancel}"}) == 1;
}

void EqualizerEdits::leaveBypass(int b, const std::vector<int>& targets) {
    TuningModel& m = mCtx.live();
    for (int t : targets) {
        if (!m.channels[t].bypass) continue;
        const auto bands = m.eqArray(t);
        for (int i = 0; i < m.eqSizeFor(t); ++i) {
            if (i == b || std::fabs(bands[i].eqGain) <= kZeroGain) continue;
            bands[i].eqGain = 0.0f;
            bands[i].enable = true;
            sendBand(t, i);
        }
    }
}

// A value equal to what the row shows changes nothing: hovering over a band or leaving an edit
// untouched must not switch a band on at 0 dB (losing the gain it keeps while off).
void EqualizerEdits::applyBand(int b, int freq, float q, float gain, Origin origin) {
    const EqBand* band = currentBand(b);
    if (!band) return;
    TuningModel& m = mCtx.live();
    const int cur = m.currChannel;
    const float g = std::clamp(RoundToTenth(gain), mDisplay.minGain(), mDisplay.maxGain());
    if (freq == band->freq && std::fabs(q - band->eqFactor) < kSameValue &&
        std::fabs(g - shownGain(b)) < kSameValue) {
        if (origin == Origin::Edit) mDisplay.UpdateBandControls(cur);
        return;
    }
    const std::vector<int> targets = EditTargets(m);
    const bool wasBypassed = m.channels[cur].bypass;
    if (wasBypassed && std::fabs(g) > kZeroGain) leaveBypass(b, targets);
    for (int t : targets) {
        if (b >= m.eqSizeFor(t)) continue;
        m.eqArray(t)[b] = EqBand{g, q, freq, true};
        sendBand(t, b);
    }
    // Setting a band to 0 dB bypasses the equalizer once no band holds a gain; a bypassed
    // output stays bypassed (its kept gains come back only through the bypass button).
    const bool bypassed = std::fabs(g) <= kZeroGain && (wasBypassed || !HasGain(m, cur));
    for (int t : targets) {
        if (m.channels[t].bypass == bypassed) continue;
        m.channels[t].bypass = bypassed;
        sendBypass(t);
    }
    mDisplay.UpdateBandControls(cur);
    mDisplay.UpdateEqualizer(origin == Origin::Drag ? b : -1);
}

void EqualizerEdits::EqualizerCallback(int index, CurveKind kind, const CurveEdit& edit) {
    switch (kind) {
        case CurveKind::Band: {
            const double q = std::isfinite(edit.q) ? edit.q : kMinQ;
            const float gain = std::isfinite(edit.gain) ? edit.gain : 0.0f;
            applyBand(index, std::clamp(edit.freq, kMinFreq, kMaxFreq),
                      static_cast<float>(std::clamp<double>(q, kMinQ, kMaxQ)), gain, Origin::Drag);
            break;
        }
        case CurveKind::HighPass:
            storeCorner(Filter::HighPass, edit.hpFreq);
            break;
        case CurveKind::LowPass:
            storeCorner(Filter::LowPass, edit.lpFreq);
            break;
    }
}

const EqBand* EqualizerEdits::currentBand(int b) const {
    const TuningModel& m = mCtx.live();
    const int cur = m.currChannel;
    if (!validChannel(cur) || b < 0 || b >= m.eqSizeFor(cur)) return nullptr;
    return &m.eqArray(cur)[b];
}

float EqualizerEdits::shownGain(int b) const {
    return ShownGain(mCtx.live(), mCtx.live().currChannel, b);
}

void EqualizerEdits::SetChEqEdit(int b, const std::string& freqText, const std::string& qText,
                                 const std::string& gainText) {
    const EqBand* band = currentBand(b);
    if (!band) return;
    const int freq = typedFreq(freqText, *band);
    const float q = typedQ(qText);
    const auto gain = static_cast<float>(
        std::clamp<double>(ParseNumber(gainText), mDisplay.minGain(), mDisplay.maxGain()));
    DebugLogA("freqValue(%d) ,qValue(%f) ,gainValue(%.1f)\n", freq, static_cast<double>(q),
              static_cast<double>(gain));
    applyBand(b, freq, q, gain, Origin::Edit);
}

void EqualizerEdits::SetChEqSlider(int b, int sliderTenths, const std::string& freqText,
                                   const std::string& qText) {
    const EqBand* band = currentBand(b);
    if (!band) return;
    applyBand(b, typedFreq(freqText, *band), typedQ(qText),
              static_cast<float>(sliderTenths) / 10.0f, Origin::Edit);
}

void EqualizerEdits::SetEqFreqUp(int b, bool up) {
    const EqBand* band = currentBand(b);
    if (!band) return;
    const int next = StepFrequency(band->freq, up);
    if (next == band->freq) return;
    SetChEqEdit(b, FreqText(next), QText(band->eqFactor), GainText(shownGain(b)));
}

// Steps from the gain the row shows (0 dB for a band switched off or a bypassed output).
void EqualizerEdits::SetEqGainUp(int b, bool up) {
    const EqBand* band = currentBand(b);
    if (!band) return;
    const float gain = shownGain(b);
    const float lo = mDisplay.minGain(), hi = mDisplay.maxGain();
    if ((up && gain >= hi - kSameValue) || (!up && gain <= lo + kSameValue)) return;
    const float next = std::clamp(gain + (up ? 0.1f : -0.1f), lo, hi);
    SetChEqEdit(b, FreqText(band->freq), QText(band->eqFactor), GainText(next));
}

void EqualizerEdits::SetEqQUp(int b, bool up) {
    const EqBand* band = currentBand(b);
    if (!band) return;
    const float q = band->eqFactor;
    if ((up && q >= kMaxQ - kSameValue) || (!up && q <= kMinQ + kSameValue)) return;
    float next = 0.0f;
    if (up) {
        next = q + 0.01f > kMaxQ ? kMaxQ : q + 0.05f;
    } else {
        next = q - 0.01f < kMinQ ? kMinQ : q - 0.05f;
    }
    SetChEqEdit(b, FreqText(band->freq), QText(next), GainText(shownGain(b)));
}

void EqualizerEdits::OnEqEnable(int b) {
    const EqBand* band = currentBand(b);
    if (!band) return;
    const int slider = SliderTenths(shownGain(b));
    bool enable = band->enable;
    if (band->enable && slider != 0) {
        enable = false;
    } else if (!band->enable &&
               std::fabs(band->eqGain - static_cast<float>(slider) / 10.0f) > kZeroGain) {
        enable = true;
    }
    TuningModel& m = mCtx.live();
    for (int t : EditTargets(m)) {
        if (b >= m.eqSizeFor(t)) continue;
        m.eqArray(t)[b].enable = enable;
        sendBand(t, b);
    }
    mDisplay.UpdateBandControls(m.currChannel);
    mDisplay.UpdateEqualizer(-1);
}

}  // namespace norvane
