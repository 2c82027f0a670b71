/*
 * Turns the live record into what the equalizer editor shows: the selected output, its band rows,
 * its crossover controls, the bypass button and the response chart. It writes to the record only
 * to recompute response curves and to store which outputs' curves are drawn. redraw only packs the
 * record's band values and stored curves into a CurveScene, so any step that changes bands
 * recomputes curves first (UpdateEqualizer, ShowChannelCurve, refresh) before redrawing. refresh()
 * is where device events come in, and ReadBackDone recomputes every curve once a read-back is
 * applied.
 */
#include "control/EqualizerControl.h"

#include <chrono>

#include "app/Log.h"
#include "control/ChannelCurves.h"
#include "control/EqValues.h"

namespace norvane {

using namespace eq;

namespace {

// A steady clock, so wall-clock changes do not skew the logged times; truncated to whole
// milliseconds.
int elapsedMs(std::chrono::steady_clock::time_point since) {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - since)
                                .count());
}

}  // namespace

void EqualizerControl::ShowChannel(int ch) {
    if (!validChannel(ch)) return;
    mView.channelSelected(ch);
    UpdateBandControls(ch);
    SetFreqDivider(ch);
    // Curves are recomputed for the edit targets of the record's current output, with no band
    // highlighted.
    UpdateEqualizer(-1);
}

BandRow EqualizerControl::rowOf(int ch, int b) const {
    const TuningModel& m = mCtx.live();
    BandRow row;
    // Rows past the output's band count get placeholder texts; their other fields keep BandRow's
    // defaults.
    if (b >= m.eqSizeFor(ch)) {
        row.freqText = "0";
        row.qText = "0";
        row.gainText = GainText(0.0f);
        return row;
    }
    const EqBand& band = m.eqArray(ch)[b];
    // Through ShownGain a switched-off band or a bypassed output shows 0 dB while the record keeps
    // its gain.
    const float gain = ShownGain(m, ch, b);
    row.freqText = FreqText(band.freq);
    row.qText = QText(band.eqFactor);
    row.gainText = GainText(gain);
    row.sliderTenths = SliderTenths(gain);
    row.pointOn = PointOn(m, ch, b);
    row.enabled = true;
    row.freqQEditable = mParametric;
    return row;
}

void EqualizerControl::UpdateBandControls(int ch) {
    if (!validChannel(ch)) return;
    // Every row up to kMaxBands is rebuilt, so rows left over from an output with more bands are
    // emptied.
    for (int b = 0; b < kMaxBands; ++b) mView.showBandRow(b, rowOf(ch, b));
    showBypassButton(ch);
}

// The button names what a click does: bypass while some band acts, restore while bands keep
// gains that do not act; with no gain at all it shows the output's bypass state.
void EqualizerControl::showBypassButton(int ch) {
    const TuningModel& m = mCtx.live();
    bool anyOn = false;
    // Stops at the first band whose point is on; the view gets true only when none is on and some
    // band keeps a gain or the output is bypassed.
    for (int b = 0; b < m.eqSizeFor(ch) && !anyOn; ++b) anyOn = PointOn(m, ch, b);
    mView.showBypassButton(!anyOn && (HasGain(m, ch) || m.channels[ch].bypass));
}

void EqualizerControl::SetFreqDivider(int ch) {
    if (!validChannel(ch)) return;
    const Crossover& x = mCtx.live().channels[ch].crossover;
    for (Filter f : {Filter::HighPass, Filter::LowPass}) {
        const CrossoverFilter& filter = f == Filter::HighPass ? x.hp : x.lp;
        mView.showCrossover(f,
                            CrossoverShown{filter.type(), filter.slope(), CornerText(filter.fs()),
                                           filter.type() == kFilterLinkwitzRiley});
    }
}

void EqualizerControl::UpdateEqualizer(int selectedBand) {
    const auto start = std::chrono::steady_clock::now();
    TuningModel& m = mCtx.live();
    for (int ch : EditTargets(m)) ComputeChannelCurve(m, ch, m.channels[ch].bypass);
    DebugLogA("UpdateEqualizer 0 cost time %d ms\n", elapsedMs(start));
    const auto drawn = std::chrono::steady_clock::now();
    redraw(selectedBand);
    DebugLogA("UpdateEqualizer 1 cost time %d ms\n", elapsedMs(drawn));
}

void EqualizerControl::redraw(int selectedBand) {
    const TuningModel& m = mCtx.live();
    const int ch = m.currChannel;
    if (!validChannel(ch)) return;
    CurveScene scene;
    for (int b = 0; b < m.eqSizeFor(ch); ++b) {
        const EqBand& band = m.eqArray(ch)[b];
        scene.bands.push_back({ShownGain(m, ch, b), band.eqFactor, band.freq, band.enable});
    }
    // A selection outside the output's bands draws with no band highlighted.
    scene.selectedBand = selectedBand >= 0 && selectedBand < m.eqSizeFor(ch) ? selectedBand : -1;
    scene.hpFreq = m.channels[ch].crossover.hp.fs();
    scene.lpFreq = m.channels[ch].crossover.lp.fs();
    scene.curves = m.responseCurves;
    scene.currentChannel = ch;
    for (int c = 0; c < kOutputCount; ++c) scene.visible[c] = m.showChEqualizer[c] != 0;
    mView.showCurve(scene);
}

void EqualizerControl::ShowChannelCurve(int ch, bool shown) {
    if (!validChannel(ch)) return;
    TuningModel& m = mCtx.live();
    // The flag is stored in the record as 1 or 0; only this output's curve is recomputed before
    // the redraw.
    m.showChEqualizer[ch] = shown ? 1 : 0;
    ComputeChannelCurve(m, ch, m.channels[ch].bypass);
    redraw(-1);
}

void EqualizerControl::SetParametric(bool parametric) {
    mParametric = parametric;
    mView.showEqMode(parametric);
    // The rows are rebuilt because whether frequency and Q are editable depends on the mode.
    UpdateBandControls(mCtx.live().currChannel);
}

float EqualizerControl::minGain() const {
    // The view's range is in tenths of a dB: -120 gives -12.0 dB.
    return static_cast<float>(mView.bandGainRange().min) / 10.0f;
}

float EqualizerControl::maxGain() const {
    return static_cast<float>(mView.bandGainRange().max) / 10.0f;
}

void EqualizerControl::ReadBackDone() {
    ComputeAllChannelCurves(mCtx.live());
    const int ch = mCtx.live().currChannel;
    UpdateBandControls(ch);
    SetFreqDivider(ch);
}

bool EqualizerControl::refresh(const ModelUpdate& u) {
    using What = ModelUpdate::What;
    // Any other kind returns false, leaving it for another part of the controller.
    if (u.what != What::Crossover && u.what != What::EqBand && u.what != What::EqBypass) {
        return false;
    }
    TuningModel& m = mCtx.live();
    const int ch = u.channel;
    // Only the shown output's controls change; a band event with an invalid band, or a bypass
    // event, rebuilds every row.
    if (ch == m.currChannel) {
        if (u.what == What::Crossover) {
            SetFreqDivider(ch);
        } else if (u.what == What::EqBand && validBand(u.band)) {
            mView.showBandRow(u.band, rowOf(ch, u.band));
            showBypassButton(ch);
        } else {
            UpdateBandControls(ch);
        }
    }
    // While the link's queue is disabled the curve is left for ReadBackDone, which recomputes them
    // all.
    if (mCtx.link.QueueEnabled() && validChannel(ch)) {
        ComputeChannelCurve(m, ch, m.channels[ch].bypass);
        redraw(-1);
    }
    return true;
}

}  // namespace norvane
