// The crossover edits of the equalizer editor (corners, types, slopes) and its three buttons:
// bypass, reset and parametric/graphic mode.
#include <algorithm>

#include "app/Log.h"
#include "control/EqValues.h"
#include "control/EqualizerEdits.h"
#include "model/EqBand.h"

namespace norvane {

using namespace eq;

namespace {

constexpr int kMaxSlope = 8;

CrossoverFilter& filterOf(TuningModel& m, int ch, Filter filter) {
    Crossover& x = m.channels[ch].crossover;
    return filter == Filter::HighPass ? x.hp : x.lp;
}

const char* filterName(Filter filter) {
    return filter == Filter::HighPass ? "hp" : "lp";
}

}  // namespace

void EqualizerEdits::sendFilter(int ch, Filter filter) {
    const CrossoverFilter& f = filterOf(mCtx.live(), ch, filter);
    mCtx.link.Filter_Ctrl(0, 0, static_cast<uint8_t>(ch), FilterNumber(filter),
                          static_cast<uint8_t>(f.type()), static_cast<uint16_t>(f.fs()),
                          static_cast<uint8_t>(f.slope()), false);
}

// The high-pass corner stays at or below the current output's low-pass corner, the low-pass at
// or above its high-pass; otherwise 20..20000 Hz.
void EqualizerEdits::storeCorner(Filter filter, int freq) {
    TuningModel& m = mCtx.live();
    const int cur = m.currChannel;
    if (!validChannel(cur)) return;
    const Crossover& x = m.channels[cur].crossover;
    int fs = std::clamp(freq, kMinFreq, kMaxFreq);
    if (filter == Filter::HighPass && freq > x.lp.fs()) fs = x.lp.fs();
    if (filter == Filter::LowPass && freq < x.hp.fs()) fs = x.hp.fs();
    for (int t : EditTargets(m)) {
        filterOf(m, t, filter).setFs(fs);
        sendFilter(t, filter);
    }
    mDisplay.SetFreqDivider(cur);
    mDisplay.UpdateEqualizer(-1);
}

void EqualizerEdits::SetCornerFreq(Filter filter, const std::string& text) {
    const std::optional<int> freq = ParseFrequency(text);
    if (!freq) {
        mDisplay.SetFreqDivider(mCtx.live().currChannel);
        return;
    }
    storeCorner(filter, *freq);
}

void EqualizerEdits::SetCornerFreqUp(Filter filter, bool up) {
    TuningModel& m = mCtx.live();
    const int cur = m.currChannel;
    if (!validChannel(cur)) return;
    const int fs = filterOf(m, cur, filter).fs();
    if ((up && fs >= kMaxFreq) || (!up && fs <= kMinFreq)) return;
    const Crossover& x = m.channels[cur].crossover;
    int next = StepFrequency(fs, up);
    next = filter == Filter::HighPass ? std::min(next, x.lp.fs()) : std::max(next, x.hp.fs());
    storeCorner(filter, next);
}

void EqualizerEdits::SetFilterType(Filter filter, int index) {
    TuningModel& m = mCtx.live();
    const int cur = m.currChannel;
    if (!validChannel(cur)) return;
    if (index != filterOf(m, cur, filter).type()) {
        // The slope stays as it is; a Linkwitz-Riley filter only hides the odd slopes.
        for (int t : EditTargets(m)) {
            filterOf(m, t, filter).setType(index);
            sendFilter(t, filter);
        }
        mDisplay.UpdateEqualizer(-1);
    }
    mDisplay.SetFreqDivider(cur);
}

void EqualizerEdits::SetFilterSlope(Filter filter, int index) {
    TuningModel& m = mCtx.live();
    const int cur = m.currChannel;
    if (!validChannel(cur)) return;
    if (index >= 0 && index <= kMaxSlope && index != filterOf(m, cur, filter).slope()) {
        DebugLogA("set %s slop to %d index\n", filterName(filter), index);
        for (int t : EditTargets(m)) {
            filterOf(m, t, filter).setSlope(index);
            sendFilter(t, filter);
        }
        mDisplay.UpdateEqualizer(-1);
    }
    mDisplay.SetFreqDivider(cur);
}

// A click bypasses an equalizer whose bands act, and restores one that keeps gains.
void EqualizerEdits::SetOutputBypass() {
    TuningModel& m = mCtx.live();
    const int cur = m.currChannel;
    if (!validChannel(cur) || m.eqSizeFor(cur) == 0) return;
    bool anyActs = false;
    for (int b = 0; b < m.eqSizeFor(cur); ++b) anyActs = anyActs || SliderTenths(shownGain(b)) != 0;
    if (anyActs) {
        if (!confirmed("${bypass_all_eq_tips}")) return;
        m.channels[cur].bypass = true;
    } else if (HasGain(m, cur)) {
        if (!confirmed("${restore_all_eq_tips}")) return;
        m.channels[cur].bypass = false;
    }
    for (int t : EditTargets(m)) {
        m.channels[t].bypass = m.channels[cur].bypass;
        sendBypass(t);
    }
    mDisplay.UpdateBandControls(cur);
    mDisplay.UpdateEqualizer(-1);
}

void EqualizerEdits::SetOutputEqReset() {
    if (!confirmed("${reset_all_eq_tips}")) return;
    TuningModel& m = mCtx.live();
    const int cur = m.currChannel;
    if (!validChannel(cur)) return;
    const int size = m.eqSizeFor(cur);
    setDefaultBands(m.eqArray(cur), size);
    // Synchronized outputs (the current one among them) are reset band by band; the reset
    // command itself names the current output and its linked one.
    if (cur < kSharingOutputs && m.syncChannels[cur]) {
        for (int i = 0; i < kSharingOutputs; ++i) {
            if (!m.syncChannels[i]) continue;
            setDefaultBands(m.eqArray(i), m.eqSizeFor(i));
            for (int b = 0; b < m.eqSizeFor(i); ++b) sendBand(i, b);
        }
    }
    std::vector<uint8_t> channels{static_cast<uint8_t>(cur)};
    const int partner = m.linkMode ? m.linkOutputs[cur] : -1;
    if (validChannel(partner) && partner != cur) {
        setDefaultBands(m.eqArray(partner), size);
        channels.push_back(static_cast<uint8_t>(partner));
    }
    mDisplay.UpdateBandControls(cur);
    mDisplay.UpdateEqualizer(-1);
    mCtx.link.PEQ_Reset_Ctrl(0, 0, static_cast<uint8_t>(channels.size()), channels.data(), false);
}

void EqualizerEdits::SetEqMode() {
    const bool parametric = mDisplay.parametric();
    const bool switched = confirmed(parametric ? "${geq_mode_tips}" : "${peq_mode_tips}");
    // The button toggled itself when clicked: it shows the mode that holds either way.
    mDisplay.SetParametric(switched ? !parametric : parametric);
}

}  // namespace norvane
