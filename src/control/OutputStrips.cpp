// The output strips: channel volume, delay, mute, phase, synchronize, channel selection; the
// main volume and the amplifier switch; the controls after a device event.
#include "control/OutputStrips.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/Log.h"
#include "app/TextCatalog.h"
#include "control/ChannelCurves.h"
#include "control/MainVolume.h"
#include "control/StripValues.h"
#include "core/Units.h"
#include "model/LinkPartners.h"
#include "model/OutputRole.h"

namespace norvane {

using namespace strips;

// ---------------------------------------------------------------------------------------
// Sending

void OutputStrips::sendTrim(int ch) {
    // The trim is derived from the stored gain through units::trimAttenuation and sent for the
    // range ch..ch.
    const auto attenuation = static_cast<float>(
        units::trimAttenuation(units::GainDb{mCtx.live().channels[ch].gain}).value);
    const auto c = static_cast<uint8_t>(ch);
    mCtx.link.Trim_Ctrl(0, 0, c, c, &attenuation, false);
}

void OutputStrips::sendDelay(int ch) {
    const float ms = mCtx.live().channels[ch].delay;
    const auto c = static_cast<uint8_t>(ch);
    mCtx.link.Delay_Ctrl(0, 0, c, c, &ms, false);
}

void OutputStrips::showVolume(int ch) {
    // The slider position and the text both come from the stored gain, so the text always matches
    // the slider's grid.
    const int slider = sliderOf(mCtx.live().channels[ch].gain);
    mView.showChannelVolume(ch, slider, volumeText(slider));
}

// ---------------------------------------------------------------------------------------
// Channel volume

void OutputStrips::SetChVolume(int ch, int sliderTenths) {
    if (!validChannel(ch)) return;
    TuningModel& m = mCtx.live();
    // Moving another output's volume makes it the edited output first.
    if (ch != m.currChannel) SetCurChannelChange(ch);
    const int slider = std::clamp(sliderTenths, kVolumeSliderMin, kVolumeSliderMax);
    mView.showChannelVolume(ch, slider, volumeText(slider));
    // The slider counts tenths: a slider of -125 stores a gain of -12.5.
    const float gain = static_cast<float>(slider) / 10.0f;
    const float diff = gain - m.channels[ch].gain;
    // The clamped value is always shown. Nothing is stored, sent or propagated when the gain is
    // unchanged.
    if (diff == 0.0f) return;
    m.channels[ch].gain = gain;
    sendTrim(ch);
    // Followers move by the difference, not to the same value, so their offsets from this output
    // are kept.
    propagateVolume(ch, diff);
}

void OutputStrips::SetChVolumeEdit(int ch, const std::string& text) {
    if (!validChannel(ch)) return;
    // Typed values are whole units. The clamp runs on the slider limits divided by 10, and the
    // result is multiplied by 10, so the slider lands on a multiple of 10.
    const int value = isOffText(text) ? -60 : leadingInt(text);
    SetChVolume(ch, std::clamp(value, kVolumeSliderMin / 10, kVolumeSliderMax / 10) * 10);
}

void OutputStrips::SetChVolumeUp(int ch, bool up) {
    if (!validChannel(ch)) return;
    // A step that would leave the slider range is dropped, not clamped.
    const int slider = sliderOf(mCtx.live().channels[ch].gain) + (up ? kVolumeStep : -kVolumeStep);
    if (slider < kVolumeSliderMin || slider > kVolumeSliderMax) return;
    SetChVolume(ch, slider);
}

void OutputStrips::recordSyncReference(int ch) {
    TuningModel& m = mCtx.live();
    m.syncRefSlider[ch] = sliderOf(m.channels[ch].gain);
    // A reference gain of exactly 1.0 is the marker SetChSynchronize writes when an output leaves
    // synchronize. propagateVolume and SetChSynchronize skip outputs holding it.
    m.syncRefGain[ch] = static_cast<float>(editValue(m.channels[ch].gain));
}

// Synchronized outputs move by the same step, as does the linked partner.
void OutputStrips::propagateVolume(int from, float diff) {
    TuningModel& m = mCtx.live();
    for (int i = 0; i < kOutputCount; ++i) {
        // Nothing propagates unless the source output is synchronized. Only synchronized outputs
        // without the 1.0 marker follow.
        if (i == from || !m.syncChannels[from] || !m.syncChannels[i] || m.syncRefGain[i] == 1.0f) {
            continue;
        }
        // The source's reference is recorded again for every follower moved.
        recordSyncReference(from);
        // A follower moves from editValue of its gain and is clamped to the slider limits divided
        // by 10. It is not rounded onto the slider grid.
        const float value = std::clamp(static_cast<float>(editValue(m.channels[i].gain)) + diff,
                                       kVolumeSliderMin / 10.0f, kVolumeSliderMax / 10.0f);
        m.channels[i].gain = value;
        showVolume(i);
        sendTrim(i);
    }
    // The partner is used only while linked, and its step is rounded to slider tenths. A
    // difference of 0.5 moves it 5 positions, clamped to the slider range.
    const int partner = m.linkMode ? m.linkOutputs[from] : -1;
    if (validChannel(partner) && partner != from) {
        const int slider = std::clamp(
            sliderOf(m.channels[partner].gain) + static_cast<int>(std::lround(diff * 10.0f)),
            kVolumeSliderMin, kVolumeSliderMax);
        m.channels[partner].gain = static_cast<float>(slider) / 10.0f;
        showVolume(partner);
        sendTrim(partner);
    }
}

// ---------------------------------------------------------------------------------------
// Delay

// Stores `ms` (already in the display unit's grid) for `ch` and makes the synchronized outputs
// and the linked partner move by the same step.
void OutputStrips::applyDelay(int ch, float ms, int sliderMicros) {
    TuningModel& m = mCtx.live();
    // The requested delay is snapped to the display unit's grid. The snapped value is stored, so
    // the difference handed to followers is measured from it.
    const DelayDisplay shown = delayForDisplay(ms, mDelayUnit);
    mView.showChannelDelay(ch, sliderMicros, shown.text);
    const float diff = shown.ms - m.channels[ch].delay;
    m.channels[ch].delay = shown.ms;

    // Each follower is moved by the same difference, snapped on its own, shown and sent.
    auto follow = [&](int i) {
        const DelayDisplay d = delayForDisplay(m.channels[i].delay + diff, mDelayUnit);
        m.channels[i].delay = d.ms;
        mView.showChannelDelay(i, sliderOfDelay(d.ms), d.text);
        sendDelay(i);
    };
    for (int i = 0; i < kOutputCount; ++i) {
        if (i != ch && m.syncChannels[ch] && m.syncChannels[i]) follow(i);
    }
    const int partner = m.linkMode ? m.linkOutputs[ch] : -1;
    if (validChannel(partner) && partner != ch) {
        DebugLogA("set link delay %g\n", static_cast<double>(diff));
        follow(partner);
    }
    // The edited output's own delay is sent last, after every follower's.
    sendDelay(ch);
}

void OutputStrips::SetChDelay(int ch, int sliderMicros) {
    if (!validChannel(ch)) return;
    // The slider counts thousandths of a millisecond: 1500 stores 1.5 ms before snapping.
    const int slider = std::clamp(sliderMicros, 0, kDelaySliderMax);
    applyDelay(ch, static_cast<float>(slider) / 1000.0f, slider);
}

void OutputStrips::SetChDelayEdit(int ch, const std::string& text) {
    if (!validChannel(ch)) return;
    // Text that strtod cannot read gives 0. The typed number is read in the current display unit,
    // and the slider position is derived from the result.
    const DelayDisplay typed = delayFromTyped(std::strtod(text.c_str(), nullptr), mDelayUnit);
    applyDelay(ch, typed.ms, sliderOfDelay(typed.ms));
}

void OutputStrips::SetChDelayUp(int ch, bool up) {
    if (!validChannel(ch)) return;
    const int slider =
        sliderOfDelay(mCtx.live().channels[ch].delay) + (up ? kDelayStep : -kDelayStep);
    // A step that would leave 0..kDelaySliderMax is dropped.
    if (slider < 0 || slider > kDelaySliderMax) return;
    SetChDelay(ch, slider);
}

void OutputStrips::SetDelayUnit(DelayUnit unit) {
    // Only the display changes. Stored delays stay in milliseconds and nothing is sent.
    mDelayUnit = unit;
    const TuningModel& m = mCtx.live();
    for (int ch = 0; ch < kOutputCount; ++ch) {
        mView.showChannelDelay(ch, sliderOfDelay(m.channels[ch].delay),
                               delayText(m.channels[ch].delay, unit));
    }
    showRoles();
}

// ---------------------------------------------------------------------------------------
// Mute, phase, synchronize, selection

void OutputStrips::SetChMute(int ch, bool muted) {
    if (!validChannel(ch)) return;
    mCtx.live().channels[ch].mute = muted ? 1 : 0;
    mView.showChannelMute(ch, muted);
    const uint8_t value = muted ? 1 : 0;
    const auto c = static_cast<uint8_t>(ch);
    mCtx.link.Mute_Ch_Ctrl(0, 0, c, c, &value, false);
}

void OutputStrips::SetChPhase(int ch, bool reversed) {
    if (!validChannel(ch)) return;
    mCtx.live().channels[ch].phase = reversed ? 1 : 0;
    mView.showChannelPhase(ch, reversed, reversed ? "${reverse phase}" : "${positive_phase}");
    const uint8_t value = reversed ? 1 : 0;
    const auto c = static_cast<uint8_t>(ch);
    mCtx.link.Phase_Ctrl(0, 0, c, c, &value, false);
}

void OutputStrips::SetChSynchronize(int ch, bool checked) {
    if (!validChannel(ch)) return;
    TuningModel& m = mCtx.live();
    m.syncChannels[ch] = checked ? 1 : 0;
    mView.showSynchronize(ch, checked);
    // Only outputs 1 to 4 exchange their equalizer and crossover.
    constexpr int kSharing = 4;
    // Only checking an output among the first four copies configuration. The output's bands and
    // both filters are sent once for each other checked output among those four.
    if (checked && ch < kSharing) {
        for (int i = 0; i < kSharing; ++i) {
            if (i == ch || !m.syncChannels[i]) continue;
            m.copyOutputConfig(i, ch);
            const auto bands = m.eqArray(ch);
            const auto c = static_cast<uint8_t>(ch);
            for (int b = 0; b < m.eqSizeFor(ch); ++b) {
                mCtx.link.EQ_Ctrl(0, 0, c, static_cast<uint8_t>(b),
                                  static_cast<uint16_t>(bands[b].freq), bands[b].eqFactor,
                                  bands[b].eqGain, false);
            }
            const Crossover& x = m.channels[ch].crossover;
            mCtx.link.Filter_Ctrl(0, 0, c, kLowPass, static_cast<uint8_t>(x.lp.type()),
                                  static_cast<uint16_t>(x.lp.fs()),
                                  static_cast<uint8_t>(x.lp.slope()), false);
            mCtx.link.Filter_Ctrl(0, 0, c, kHighPass, static_cast<uint8_t>(x.hp.type()),
                                  static_cast<uint16_t>(x.hp.fs()),
                                  static_cast<uint8_t>(x.hp.slope()), false);
        }
        // The first four checked outputs all take the bypass of the edited output, but only when
        // that output is itself among the first four.
        if (m.currChannel < kSharing) {
            for (int j = 0; j < kSharing; ++j) {
                if (!m.syncChannels[j]) continue;
                m.channels[j].bypass = m.channels[m.currChannel].bypass;
                const uint8_t bypass = m.channels[j].bypass ? 1 : 0;
                const auto c = static_cast<uint8_t>(j);
                mCtx.link.PEQ_Bypass_Ctrl(0, 0, c, c, &bypass, false);
            }
        }
    }
    const bool anySync =
        std::any_of(m.syncChannels.begin(), m.syncChannels.end(), [](int32_t s) { return s != 0; });
    mView.showLinkButton(m.linkMode != 0, !anySync);

    if (checked) {
        // Checking records a reference. Unchecking writes the 1.0 marker and a slider reference of
        // 1.
        recordSyncReference(ch);
    } else {
        m.syncRefSlider[ch] = 1;
        m.syncRefGain[ch] = 1.0f;
    }
    // While this output is synchronized, every output not holding the 1.0 marker has its gain
    // rewritten to editValue of itself, and its trim is sent.
    if (m.syncChannels[ch]) {
        for (int i = 0; i < kOutputCount; ++i) {
            if (m.syncRefGain[i] == 1.0f) continue;
            m.channels[i].gain = static_cast<float>(editValue(m.channels[i].gain));
            sendTrim(i);
        }
    }
    SetCurChannelChange(ch);
}

void OutputStrips::SetCurChannelChange(int ch) {
    if (!validChannel(ch)) return;
    TuningModel& m = mCtx.live();
    // The selection marks this output, every synchronized output and, while linked, the partner.
    // The icons show this output's role and the partner's, each only when above 0.
    m.currChannel = ch;
    const int partner = m.linkMode ? m.linkOutputs[ch] : -1;
    std::array<bool, kOutputCount> selected{};
    for (int i = 0; i < kOutputCount; ++i) {
        selected[i] = i == ch || m.syncChannels[i] != 0 || i == partner;
    }
    std::vector<int> speakers;
    if (m.outputs[ch] > 0) speakers.push_back(m.outputs[ch]);
    if (validChannel(partner) && m.outputs[partner] > 0) speakers.push_back(m.outputs[partner]);
    mView.showChannelSelection(selected, speakers);
    mEqualizer.ShowChannel(ch);
}

void OutputStrips::SetSpeakerFocus(int role) {
    // Role 0 and out-of-range roles are ignored.
    if (role < 1 || role >= kRoleCount) return;
    TuningModel& m = mCtx.live();
    std::array<bool, kOutputCount> selected{};
    int first = -1;
    for (int i = 0; i < kOutputCount; ++i) {
        selected[i] = m.outputs[i] == role;
        if (selected[i] && first < 0) first = i;
    }
    // The first output holding the role becomes the edited one. If none holds it, the edited
    // output is unchanged and none is marked.
    if (first >= 0) {
        m.currChannel = first;
        mEqualizer.ShowChannel(first);
    }
    mView.showChannelSelection(selected, {role});
}

// ---------------------------------------------------------------------------------------
// Controls after a device event

bool OutputStrips::refresh(const ModelUpdate& u) {
    using What = ModelUpdate::What;
    TuningModel& m = mCtx.live();
    const int ch = u.channel;
    // Only redisplays from the live record and sends nothing. False tells the caller the event
    // kind is not handled here.
    switch (u.what) {
        case What::MainVolume:
            // The slider position is clamped, but the text is made from the stored value.
            mView.showMainVolume(std::clamp(m.mainVolume, kMainVolumeMin, kMainVolumeMax),
                                 mainVolumeText(m.mainVolume));
            return true;
        case What::MainMute:
            mView.showMainMute(m.mainVolumeMute != 0);
            return true;
        case What::ChannelGain:
            showVolume(ch);
            return true;
        case What::Delay:
            mView.showChannelDelay(ch, sliderOfDelay(m.channels[ch].delay),
                                   delayText(m.channels[ch].delay, mDelayUnit));
            return true;
        case What::ChannelMute:
            mView.showChannelMute(ch, m.channels[ch].mute != 0);
            return true;
        case What::Phase:
            mView.showChannelPhase(ch, m.channels[ch].phase != 0,
                                   m.channels[ch].phase ? "${reverse phase}" : "${positive_phase}");
            return true;
        case What::Roles:
            showRoles();
            return true;
        case What::Link:
        case What::Lock:
            // After a link or lock report the link button is always enabled, and synchronize is
            // enabled only while unlinked.
            mView.showLinkButton(m.linkMode != 0, true);
            mView.showLockButton(m.lockMode != 0);
            mView.setRoleButtonsEnabled(m.lockMode == 0);
            mView.setSynchronizeEnabled(m.linkMode == 0);
            return true;
        case What::AmpOn:
            mView.showAmpState(m.ampOn != 0);
            return true;
        default:
            return false;
    }
}

// ---------------------------------------------------------------------------------------
// Main volume, main mute, amplifier

void OutputStrips::SetMainVolume(int position) {
    const int p = std::clamp(position, kMainVolumeMin, kMainVolumeMax);
    // The lowest position shows the off text, and that position's attenuation is sent.
    mView.showMainVolume(p, p == kMainVolumeMin ? "${off}" : printed("%d", p));
    mCtx.live().mainVolume = p;
    mCtx.link.Main_Volume_Ctrl(static_cast<float>(mainVolumeAttenuation(p)), false);
}

void OutputStrips::SetMainVolumeEdit(const std::string& text) {
    SetMainVolume(isOffText(text) ? kMainVolumeMin : leadingInt(text));
}

void OutputStrips::SetMainVolumeUp(bool up) {
    // Steps start from the clamped stored position. A step past either end is dropped.
    const int from = std::clamp(mCtx.live().mainVolume, kMainVolumeMin, kMainVolumeMax);
    const int p = from + (up ? 1 : -1);
    if (p < kMainVolumeMin || p > kMainVolumeMax) return;
    SetMainVolume(p);
}

void OutputStrips::SetMainMute(bool muted) {
    mCtx.live().mainVolumeMute = muted ? 1 : 0;
    mView.showMainMute(muted);
    mCtx.link.Mute_Ctrl(muted ? 1 : 0, false);
}

void OutputStrips::UpdateAllVolumeEdit() {
    mView.showMainVolume(std::clamp(mCtx.live().mainVolume, kMainVolumeMin, kMainVolumeMax),
                         mainVolumeText(mCtx.live().mainVolume));
    for (int ch = 0; ch < kOutputCount; ++ch) showVolume(ch);
}

void OutputStrips::SetAmpOnOff() {
    // The switch turns on when the stored state is off. The amplifier mute command is the inverse:
    // 0 when turning on.
    const bool on = mCtx.live().ampOn == 0;
    SetAmpState(on);
    mCtx.link.Amp_Mute_Ctrl(on ? 0 : 1, false);
}

void OutputStrips::SetAmpState(bool on) {
    // Only stores and shows the state, with no command. SetAmpOnOff sends its own.
    mCtx.live().ampOn = on ? 1 : 0;
    mView.showAmpState(on);
}

}  // namespace norvane
