// The output strips: channel volume, delay, mute, phase, synchronize, channel selection, the
// role menu, output reset, link and lock; the main volume and the amplifier switch.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/Log.h"
#include "app/TextCatalog.h"
#include "control/ChannelCurves.h"
#include "control/EqualizerManager.h"
#include "control/MainVolume.h"
#include "model/LinkPartners.h"
#include "model/OutputRole.h"

namespace norvane {

namespace {

// Volume slider positions are tenths of dB: -600 is -60.0 dB, shown as off, and 0 is 0 dB.
constexpr int kVolumeSliderMin = -600;  // tenths of dB
constexpr int kVolumeSliderMax = 0;
// One up or down press moves the volume by 10 tenths, that is 1 dB.
constexpr int kVolumeStep = 10;
// One delay press moves the slider by 21 units; slider units are microseconds, since sliderOfDelay
// multiplies milliseconds by 1000.
constexpr int kDelayStep = 21;  // microseconds
// Filter selectors passed to Filter_Ctrl.
constexpr uint8_t kLowPass = 1, kHighPass = 2;
// The role code given to each output when the reset dialog returns 1.
constexpr int kResetRoles[kOutputCount] = {6, 12, 15, 18, 22, 23};

std::string printed(const char* format, int value) {
    char buf[32];
    // snprintf truncates anything longer than the 32-byte buffer instead of writing past it.
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

// The volume edit's text for a slider position.
std::string volumeText(int slider) {
    // Integer division truncates toward zero: slider -125 shows "-12dB".
    return slider <= kVolumeSliderMin ? "${off}" : printed("%ddB", slider / 10);
}

int sliderOf(float gain) {
    // Rounds the gain to tenths and clamps into the slider range: gain -12.46 gives -125, and gain
    // 3.0 gives 0.
    return std::clamp(static_cast<int>(std::lround(gain * 10.0f)), kVolumeSliderMin,
                      kVolumeSliderMax);
}

// The value of a channel's volume edit: whole dB, or -60 when it shows "${off}".
int editValue(float gain) {
    const int slider = sliderOf(gain);
    // Gain -12.46 gives slider -125 and value -12; any gain at or below -60 gives -60. The result
    // is never above 0.
    return slider <= kVolumeSliderMin ? -60 : slider / 10;
}

bool isOffText(const std::string& text) {
    // Accepts both the translated off text and the raw catalog key.
    return text == TextCatalog::Global().GetText("${off}") || text == "${off}";
}

// An edit's text read as an integer: its leading number, 0 when there is none.
int leadingInt(const std::string& text) {
    // strtol stops at the first character that is not part of the number, so "-12dB" reads as -12,
    // "-7.9" as -7 and "abc" as 0; the clamp keeps the long inside int range.
    const long v = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(v, -1000000, 1000000));
}

int sliderOfDelay(float ms) {
    // Milliseconds to slider microseconds, rounded: 1.234 ms gives 1234.
    return static_cast<int>(std::lround(ms * 1000.0f));
}

// The main volume edit's text for a stored position: "${off}" at the bottom, a dash for a
// record no amplifier has filled yet (its reset value lies outside the slider's range).
std::string mainVolumeText(int stored) {
    // The range test alone decides the dash, so negative values and values above 40 both get it.
    if (stored < kMainVolumeMin || stored > kMainVolumeMax) return "\u2013";
    return stored == kMainVolumeMin ? "${off}" : printed("%d", stored);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Sending

void EqualizerManager::sendTrim(int ch) {
    // The device takes an attenuation, the negated gain: a gain of -12.5 dB sends 12.5. The
    // command covers the single output ch..ch.
    const float attenuation = -live().channels[ch].gain;
    const auto c = static_cast<uint8_t>(ch);
    mLink.Trim_Ctrl(0, 0, c, c, &attenuation, false);
}

void EqualizerManager::sendDelay(int ch) {
    // The delay goes out in milliseconds, exactly as stored.
    const float ms = live().channels[ch].delay;
    const auto c = static_cast<uint8_t>(ch);
    mLink.Delay_Ctrl(0, 0, c, c, &ms, false);
}

void EqualizerManager::showVolume(int ch) {
    // The slider and text are derived from the stored gain, so the display shows the model's value
    // rounded to tenths.
    const int slider = sliderOf(live().channels[ch].gain);
    mView.showChannelVolume(ch, slider, volumeText(slider));
}

// ---------------------------------------------------------------------------------------
// Channel volume

void EqualizerManager::SetChVolume(int ch, int sliderTenths) {
    if (!validChannel(ch)) return;
    TuningModel& m = live();
    // Moving another output's volume first makes it the current output, which also redraws the
    // selection and recomputes its curve.
    if (ch != m.currChannel) SetCurChannelChange(ch);
    // The position is clamped to -600..0 before it is shown, so the slider and text show the value
    // the model will hold.
    const int slider = std::clamp(sliderTenths, kVolumeSliderMin, kVolumeSliderMax);
    mView.showChannelVolume(ch, slider, volumeText(slider));
    // Slider -125 becomes a gain of -12.5 dB.
    const float gain = static_cast<float>(slider) / 10.0f;
    const float diff = gain - m.channels[ch].gain;
    // An unchanged position sends nothing and moves no other output.
    if (diff == 0.0f) return;
    m.channels[ch].gain = gain;
    sendTrim(ch);
    // The difference, not the new value, is passed on, so followers keep their own offsets.
    propagateVolume(ch, diff);
}

void EqualizerManager::SetChVolumeEdit(int ch, const std::string& text) {
    if (!validChannel(ch)) return;
    // Off text maps to -60; other text is whole dB, clamped to -60..0 and scaled to tenths: "-7.9"
    // reads as -7 and becomes -70.
    const int value = isOffText(text) ? -60 : leadingInt(text);
    SetChVolume(ch, std::clamp(value, kVolumeSliderMin / 10, kVolumeSliderMax / 10) * 10);
}

void EqualizerManager::SetChVolumeUp(int ch, bool up) {
    if (!validChannel(ch)) return;
    // Steps from the stored gain rounded to tenths; a step past either end does nothing instead of
    // clamping.
    const int slider = sliderOf(live().channels[ch].gain) + (up ? kVolumeStep : -kVolumeStep);
    if (slider < kVolumeSliderMin || slider > kVolumeSliderMax) return;
    SetChVolume(ch, slider);
}

void EqualizerManager::recordSyncReference(int ch) {
    TuningModel& m = live();
    // The reference is the slider position and the whole-dB edit value; editValue never exceeds 0,
    // so a reference gain of exactly 1.0 can only be the marker for no reference that
    // propagateVolume and SetChSynchronize test for.
    m.syncRefSlider[ch] = sliderOf(m.channels[ch].gain);
    m.syncRefGain[ch] = static_cast<float>(editValue(m.channels[ch].gain));
}

// Synchronized outputs move by the same step, as does the linked partner.
void EqualizerManager::propagateVolume(int from, float diff) {
    TuningModel& m = live();
    for (int i = 0; i < kOutputCount; ++i) {
        // A follower is any other output, only while both it and the source are synchronized and
        // it holds a reference.
        if (i == from || !m.syncChannels[from] || !m.syncChannels[i] || m.syncRefGain[i] == 1.0f) {
            continue;
        }
        // The source's gain does not change inside the loop, so each pass records the same
        // reference.
        recordSyncReference(from);
        // The follower starts from its whole-dB value, dropping its fraction: at -10.4 dB with a
        // diff of -1.5 it becomes -11.5 dB; the result is clamped to -60..0.
        const float value = std::clamp(static_cast<float>(editValue(m.channels[i].gain)) + diff,
                                       kVolumeSliderMin / 10.0f, kVolumeSliderMax / 10.0f);
        m.channels[i].gain = value;
        showVolume(i);
        sendTrim(i);
    }
    // With linking on, linkOutputs gives each output's partner; -1 means none.
    const int partner = m.linkMode ? m.linkOutputs[from] : -1;
    if (validChannel(partner) && partner != from) {
        // The partner moves in tenths from its own rounded position and keeps its fraction: at
        // -20.3 dB with a diff of +0.5 it goes to -19.8 dB.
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
void EqualizerManager::applyDelay(int ch, float ms, int sliderMicros) {
    TuningModel& m = live();
    // The value is snapped through the unit's display form, and that snapped value is what is
    // stored, compared and sent.
    const DelayDisplay shown = delayForDisplay(ms, mDelayUnit);
    mView.showChannelDelay(ch, sliderMicros, shown.text);
    // Taking the difference against the snapped value makes followers move by the step the display
    // actually made.
    const float diff = shown.ms - m.channels[ch].delay;
    m.channels[ch].delay = shown.ms;

    auto follow = [&](int i) {
        // Each follower's shifted delay is snapped in the same unit, and its slider is derived
        // from the snapped result.
        const DelayDisplay d = delayForDisplay(m.channels[i].delay + diff, mDelayUnit);
        m.channels[i].delay = d.ms;
        mView.showChannelDelay(i, sliderOfDelay(d.ms), d.text);
        sendDelay(i);
    };
    for (int i = 0; i < kOutputCount; ++i) {
        // Unlike the volume, delay followers need no sync reference: every other synchronized
        // output follows.
        if (i != ch && m.syncChannels[ch] && m.syncChannels[i]) follow(i);
    }
    const int partner = m.linkMode ? m.linkOutputs[ch] : -1;
    if (validChannel(partner) && partner != ch) {
        DebugLogA("set link delay %g\n", static_cast<double>(diff));
        follow(partner);
    }
    // The source output is sent after all its followers.
    sendDelay(ch);
}

void EqualizerManager::SetChDelay(int ch, int sliderMicros) {
    if (!validChannel(ch)) return;
    // Slider units are microseconds, so 1500 stores 1.5 ms.
    const int slider = std::clamp(sliderMicros, 0, kDelaySliderMax);
    applyDelay(ch, static_cast<float>(slider) / 1000.0f, slider);
}

void EqualizerManager::SetChDelayEdit(int ch, const std::string& text) {
    if (!validChannel(ch)) return;
    // The text is read as a number in the current display unit; strtod yields 0 when it holds no
    // number, and delayFromTyped converts that value as well.
    const DelayDisplay typed = delayFromTyped(std::strtod(text.c_str(), nullptr), mDelayUnit);
    applyDelay(ch, typed.ms, sliderOfDelay(typed.ms));
}

void EqualizerManager::SetChDelayUp(int ch, bool up) {
    if (!validChannel(ch)) return;
    // Steps of 21 µs from the rounded stored delay; a step below 0 or past the maximum does
    // nothing.
    const int slider = sliderOfDelay(live().channels[ch].delay) + (up ? kDelayStep : -kDelayStep);
    if (slider < 0 || slider > kDelaySliderMax) return;
    SetChDelay(ch, slider);
}

void EqualizerManager::SetDelayUnit(DelayUnit unit) {
    // Changing the unit only redraws: the stored delays stay in milliseconds and nothing is sent.
    // The role buttons are redrawn as well.
    mDelayUnit = unit;
    const TuningModel& m = live();
    for (int ch = 0; ch < kOutputCount; ++ch) {
        mView.showChannelDelay(ch, sliderOfDelay(m.channels[ch].delay),
                               delayText(m.channels[ch].delay, unit));
    }
    showRoles();
}

// ---------------------------------------------------------------------------------------
// Mute, phase, synchronize, selection

void EqualizerManager::SetChMute(int ch, bool muted) {
    if (!validChannel(ch)) return;
    // Model, view and device get the same 0 or 1, in that order.
    live().channels[ch].mute = muted ? 1 : 0;
    mView.showChannelMute(ch, muted);
    const uint8_t value = muted ? 1 : 0;
    const auto c = static_cast<uint8_t>(ch);
    mLink.Mute_Ch_Ctrl(0, 0, c, c, &value, false);
}

void EqualizerManager::SetChPhase(int ch, bool reversed) {
    if (!validChannel(ch)) return;
    live().channels[ch].phase = reversed ? 1 : 0;
    // The button text is the catalog key for the new phase.
    mView.showChannelPhase(ch, reversed, reversed ? "${reverse phase}" : "${positive_phase}");
    const uint8_t value = reversed ? 1 : 0;
    const auto c = static_cast<uint8_t>(ch);
    mLink.Phase_Ctrl(0, 0, c, c, &value, false);
}

void EqualizerManager::SetChSynchronize(int ch, bool checked) {
    if (!validChannel(ch)) return;
    TuningModel& m = live();
    m.syncChannels[ch] = checked ? 1 : 0;
    mView.showSynchronize(ch, checked);
    // Only outputs 1 to 4 exchange their equalizer and crossover.
    constexpr int kSharing = 4;
    // The newly checked output, if among the first four, takes over the configuration of each
    // other synchronized output among them in ascending order; after each copy its equalizer bands
    // and both filters are sent.
    if (checked && ch < kSharing) {
        for (int i = 0; i < kSharing; ++i) {
            if (i == ch || !m.syncChannels[i]) continue;
            m.copyOutputConfig(i, ch);
            const auto bands = m.eqArray(ch);
            const auto c = static_cast<uint8_t>(ch);
            // eqSizeFor(ch) sets how many bands are sent.
            for (int b = 0; b < m.eqSizeFor(ch); ++b) {
                mLink.EQ_Ctrl(0, 0, c, static_cast<uint8_t>(b),
                              static_cast<uint16_t>(bands[b].freq), bands[b].eqFactor,
                              bands[b].eqGain, false);
            }
            const Crossover& x = m.channels[ch].crossover;
            mLink.Filter_Ctrl(0, 0, c, kLowPass, static_cast<uint8_t>(x.lp.type()),
                              static_cast<uint16_t>(x.lp.fs()), static_cast<uint8_t>(x.lp.slope()),
                              false);
            mLink.Filter_Ctrl(0, 0, c, kHighPass, static_cast<uint8_t>(x.hp.type()),
                              static_cast<uint16_t>(x.hp.fs()), static_cast<uint8_t>(x.hp.slope()),
                              false);
        }
        // When the current output is also among the first four, every synchronized one of them
        // takes its bypass state, each sent in its own command.
        if (m.currChannel < kSharing) {
            for (int j = 0; j < kSharing; ++j) {
                if (!m.syncChannels[j]) continue;
                m.channels[j].bypass = m.channels[m.currChannel].bypass;
                const uint8_t bypass = m.channels[j].bypass ? 1 : 0;
                const auto c = static_cast<uint8_t>(j);
                mLink.PEQ_Bypass_Ctrl(0, 0, c, c, &bypass, false);
            }
        }
    }
    const bool anySync =
        std::any_of(m.syncChannels.begin(), m.syncChannels.end(), [](int32_t s) { return s != 0; });
    // The second argument is true only when no output at all is synchronized.
    mView.showLinkButton(m.linkMode != 0, !anySync);

    if (checked) {
        recordSyncReference(ch);
    } else {
        // Unchecking sets the marker values 1 and 1.0 that mean no reference.
        m.syncRefSlider[ch] = 1;
        m.syncRefGain[ch] = 1.0f;
    }
    // While ch is synchronized, every output holding a reference is cut to its whole-dB value and
    // resent, so -10.4 dB becomes -10 dB; this is the grid propagateVolume steps from.
    if (m.syncChannels[ch]) {
        for (int i = 0; i < kOutputCount; ++i) {
            if (m.syncRefGain[i] == 1.0f) continue;
            m.channels[i].gain = static_cast<float>(editValue(m.channels[i].gain));
            sendTrim(i);
        }
    }
    // Ends by making ch current, which redraws the selection and its curve.
    SetCurChannelChange(ch);
}

void EqualizerManager::SetCurChannelChange(int ch) {
    if (!validChannel(ch)) return;
    TuningModel& m = live();
    m.currChannel = ch;
    const int partner = m.linkMode ? m.linkOutputs[ch] : -1;
    std::array<bool, kOutputCount> selected{};
    for (int i = 0; i < kOutputCount; ++i) {
        // Highlighted are ch itself, every synchronized output and the link partner.
        selected[i] = i == ch || m.syncChannels[i] != 0 || i == partner;
    }
    std::vector<int> speakers;
    // Speaker icons list the role codes above 0 of ch and of its partner.
    if (m.outputs[ch] > 0) speakers.push_back(m.outputs[ch]);
    if (validChannel(partner) && m.outputs[partner] > 0) speakers.push_back(m.outputs[partner]);
    mView.showChannelSelection(selected, speakers);
    mView.channelSelected(ch);
    // The curve is recomputed with the output's own bypass state before the equalizer view is
    // redrawn.
    ComputeChannelCurve(m, ch, m.channels[ch].bypass);
    mView.updateEqualizer(-1);
}

void EqualizerManager::SetSpeakerFocus(int role) {
    // Role codes 1 to kRoleCount - 1 are accepted; 0 is rejected.
    if (role < 1 || role >= kRoleCount) return;
    TuningModel& m = live();
    std::array<bool, kOutputCount> selected{};
    int first = -1;
    for (int i = 0; i < kOutputCount; ++i) {
        // Every output with this role is highlighted, and the lowest-numbered one becomes current;
        // with none, the current output stays. currChannel is set directly, so no curve is
        // recomputed here.
        selected[i] = m.outputs[i] == role;
        if (selected[i] && first < 0) first = i;
    }
    if (first >= 0) {
        m.currChannel = first;
        mView.channelSelected(first);
    }
    mView.showChannelSelection(selected, {role});
}

// ---------------------------------------------------------------------------------------
// Roles, reset, link, lock

std::vector<EqualizerManager::RoleMenuItem> EqualizerManager::OutputMenuItems(int ch) const {
    std::vector<RoleMenuItem> items;
    // Built from mRecords->currentProfile, not from live().
    const TuningModel& m = mRecords->currentProfile;
    for (int role = 0; role < kRoleCount; ++role) {
        // One item for each role code from 0 to kRoleCount - 1, with its in-use flag and whether
        // it is available for ch.
        items.push_back({std::string(outputRoleInfo(role).itemKey), role, m.roleInUse(role),
                         m.roleAvailable(role, ch)});
    }
    return items;
}

void EqualizerManager::showRoles() {
    const TuningModel& m = live();
    std::vector<int> visible;
    for (int ch = 0; ch < kOutputCount; ++ch) {
        // Icons list the role codes above 0 in output order, one entry per output, so a role used
        // twice appears twice.
        if (m.outputs[ch] > 0) visible.push_back(m.outputs[ch]);
        mView.showRoleButton(ch, std::string(outputRoleInfo(m.outputs[ch]).buttonText));
    }
    mView.showSpeakerIcons(visible);
}

void EqualizerManager::SetOutputValue(int ch, const std::string& key) {
    // A key roleFromItemKey does not know gives a negative role, and the call then does nothing.
    const int role = roleFromItemKey(key);
    if (!validChannel(ch) || role < 0) return;
    TuningModel& m = live();
    m.outputs[ch] = role;
    // A role change replaces the output's crossover with that role's default.
    m.channels[ch].crossover = defaultCrossoverFor(role);
    if (ch == m.currChannel) mView.channelSelected(ch);
    showRoles();
    // The view is fully updated before anything is sent; then role, high pass, low pass and trim
    // go out in that order.
    SetCurChannelChange(ch);

    const auto c = static_cast<uint8_t>(ch);
    const auto code = static_cast<uint8_t>(role);
    mLink.CH_Type_Ctrl(0, 0, c, c, &code, false);
    const Crossover& x = m.channels[ch].crossover;
    mLink.Filter_Ctrl(0, 0, c, kHighPass, static_cast<uint8_t>(x.hp.type()),
                      static_cast<uint16_t>(x.hp.fs()), static_cast<uint8_t>(x.hp.slope()), false);
    mLink.Filter_Ctrl(0, 0, c, kLowPass, static_cast<uint8_t>(x.lp.type()),
                      static_cast<uint16_t>(x.lp.fs()), static_cast<uint8_t>(x.lp.slope()), false);
    sendTrim(ch);
}

// Linking off: the link button, the partners and the device.
void EqualizerManager::endLink() {
    TuningModel& m = live();
    m.linkMode = 0;
    // -1 in every slot means no output has a partner.
    m.linkOutputs.fill(-1);
    const bool anySync =
        std::any_of(m.syncChannels.begin(), m.syncChannels.end(), [](int32_t s) { return s != 0; });
    mView.showLinkButton(false, !anySync);
    // Zero pairs and a null list turn linking off on the device.
    mLink.CH_Link_Ctrl(0, 0, 0, nullptr, false);
}

void EqualizerManager::SetOutputReset() {
    const int answer = mView.ask("${empty_output_tips}", {"${default}", "${cancel}", "${emptied}"});
    // An answer of 0 does nothing; 1 assigns kResetRoles, and any other answer assigns role 0 to
    // every output.
    if (answer == 0) return;
    for (int ch = 0; ch < kOutputCount; ++ch) {
        const int role = answer == 1 ? kResetRoles[ch] : 0;
        // Each output goes through SetOutputValue, so each one gets its default crossover and its
        // own commands.
        SetOutputValue(ch, std::string(outputRoleInfo(role).itemKey));
    }
    TuningModel& m = live();
    // Lock and link are then switched off in the model, the view and the device.
    m.lockMode = 0;
    mView.showLockButton(false);
    mLink.CH_Lock_Ctrl(0, 0, false);
    mView.setRoleButtonsEnabled(true);
    endLink();
    std::array<float, kOutputCount> attenuations{};
    for (int ch = 0; ch < kOutputCount; ++ch) attenuations[ch] = -m.channels[ch].gain;
    // All the trims go out in one command covering every output.
    mLink.Trim_Ctrl(0, 0, 0, kOutputCount - 1, attenuations.data(), false);
    // Output 0 becomes current.
    SetCurChannelChange(0);
}

void EqualizerManager::SetOutputLink() {
    TuningModel& m = live();
    // A layout that cannot be linked forces linking off on the device and shows a hint instead.
    if (!m.isLinkable()) {
        m.linkMode = 0;
        mView.showLinkButton(false, true);
        mLink.CH_Link_Ctrl(0, 0, 0, nullptr, false);
        mView.showMessage("${not_linkable_tips}");
        return;
    }
    std::vector<uint8_t> pairs;
    // A toggle: with linking on, link and lock are switched off and pairs stays empty, so the
    // final command sends mode 0 with zero pairs; otherwise the direction dialog decides.
    if (m.linkMode == 1) {
        mView.setSynchronizeEnabled(true);
        m.linkMode = 0;
        m.linkOutputs.fill(-1);
        mView.showLinkButton(false, true);
        m.lockMode = 0;
        mView.showLockButton(false);
        mLink.CH_Lock_Ctrl(0, 0, false);
        mView.setRoleButtonsEnabled(true);
    } else {
        const int direction = mView.askLinkDirection();
        // Direction 0 cancels: only the button is redrawn and nothing is sent.
        if (direction == 0) {
            mView.showLinkButton(false, true);
            return;
        }
        mView.setSynchronizeEnabled(false);
        m.linkMode = 1;
        mView.showLinkButton(true, true);
        // Linking also locks the outputs and disables the role buttons and synchronization.
        m.lockMode = 1;
        mView.showLockButton(true);
        mLink.CH_Lock_Ctrl(0, 1, false);
        mView.setRoleButtonsEnabled(false);

        // computeLinkPartners fills linkOutputs; each pair is met from both sides, and the strict
        // role-code comparison lets at most one side act as the source.
        computeLinkPartners(m);
        for (int n = 0; n < kOutputCount; ++n) {
            const int r = m.linkOutputs[n];
            if (r < 0) continue;
            // Left roles carry lower codes than their mirrors: direction 1 copies left to right.
            const bool copy =
                direction == 1 ? m.outputs[n] < m.outputs[r] : m.outputs[r] < m.outputs[n];
            if (!copy) continue;
            m.copyOutputConfig(n, r);
            // pairs holds source and destination bytes in turn; the count sent is half its size.
            pairs.push_back(static_cast<uint8_t>(n));
            pairs.push_back(static_cast<uint8_t>(r));
        }
        const int cur = m.currChannel;
        showVolume(cur);
        // SetChVolume sends and propagates only if rounding the gain to tenths changed it, while
        // SetChDelay always re-snaps and sends the current output, its followers and its partner.
        SetChVolume(cur, sliderOf(m.channels[cur].gain));
        SetChDelay(cur, sliderOfDelay(m.channels[cur].delay));
    }
    SetCurChannelChange(m.currChannel);
    // The mode byte is 1 only when linking ended up on.
    mLink.CH_Link_Ctrl(0, m.linkMode == 1 ? 1 : 0, static_cast<uint8_t>(pairs.size() / 2),
                       pairs.data(), false);
}

void EqualizerManager::SetOutpuLock() {
    TuningModel& m = live();
    if (m.lockMode) {
        // Only an answer of 1 confirms; any other answer leaves the outputs locked.
        if (mView.ask("${unlock_output_tips}", {"${confirm}", "${cancel}"}) == 1) {
            m.lockMode = 0;
            mView.showLockButton(false);
            mView.setSynchronizeEnabled(true);
        }
    } else if (mView.ask("${lock_output_tips}", {"${confirm}", "${cancel}"}) == 1) {
        m.lockMode = 1;
        mView.showLockButton(true);
    } else {
        // Declining to lock still re-enables synchronization.
        mView.setSynchronizeEnabled(true);
    }
    mView.setRoleButtonsEnabled(m.lockMode == 0);
    // Unlocking also ends any active link.
    if (m.lockMode == 0 && m.linkMode == 1) endLink();
    if (m.lockMode == 0) SetCurChannelChange(m.currChannel);
    // The lock state is sent whether or not it changed.
    mLink.CH_Lock_Ctrl(0, m.lockMode == 1 ? 1 : 0, false);
}

// ---------------------------------------------------------------------------------------
// Controls after a device event

void EqualizerManager::refreshControls(const ModelUpdate& u) {
    using What = ModelUpdate::What;
    TuningModel& m = live();
    const int ch = u.channel;
    // Every case only redraws from the model; nothing here is sent to the device.
    switch (u.what) {
        case What::Source:
            mView.showSource(m.source);
            for (int c = 0; c < kOutputCount; ++c)
                mView.showChannelInputs(c, m.inputs[m.source][c]);
            break;
        case What::MainVolume:
            // The slider gets a clamped position, while the text shows a dash for a stored value
            // outside 0..40.
            mView.showMainVolume(std::clamp(m.mainVolume, kMainVolumeMin, kMainVolumeMax),
                                 mainVolumeText(m.mainVolume));
            break;
        case What::MainMute:
            mView.showMainMute(m.mainVolumeMute != 0);
            break;
        case What::ChannelGain:
            showVolume(ch);
            break;
        case What::Delay:
            mView.showChannelDelay(ch, sliderOfDelay(m.channels[ch].delay),
                                   delayText(m.channels[ch].delay, mDelayUnit));
            break;
        case What::ChannelMute:
            mView.showChannelMute(ch, m.channels[ch].mute != 0);
            break;
        case What::Phase:
            mView.showChannelPhase(ch, m.channels[ch].phase != 0,
                                   m.channels[ch].phase ? "${reverse phase}" : "${positive_phase}");
            break;
        case What::Inputs:
            // An event for a source other than the selected one redraws nothing.
            if (u.source == m.source) mView.showChannelInputs(ch, m.inputs[m.source][ch]);
            break;
        case What::Roles:
            showRoles();
            break;
        case What::Link:
        case What::Lock:
            // Link and lock events redraw the same four controls, always passing true as the link
            // button's second argument.
            mView.showLinkButton(m.linkMode != 0, true);
            mView.showLockButton(m.lockMode != 0);
            mView.setRoleButtonsEnabled(m.lockMode == 0);
            mView.setSynchronizeEnabled(m.linkMode == 0);
            break;
        case What::Crossover:
        case What::EqBand:
        case What::EqBypass:
            // Crossover and equalizer events redraw only when they concern the current output.
            if (ch == m.currChannel) mView.channelSelected(ch);
            break;
        case What::AmpOn:
            mView.showAmpState(m.ampOn != 0);
            break;
        default:
            break;
    }
    // When the update asks for it, the current output is reselected after the case's own redraw,
    // refreshing the selection and the curve.
    if (u.reselectCurrentChannel) SetCurChannelChange(m.currChannel);
}

// ---------------------------------------------------------------------------------------
// Main volume, main mute, amplifier

void EqualizerManager::SetMainVolume(int position) {
    // The position is clamped to 0..40, so the text is either off or the number, never the dash.
    const int p = std::clamp(position, kMainVolumeMin, kMainVolumeMax);
    mView.showMainVolume(p, p == kMainVolumeMin ? "${off}" : printed("%d", p));
    live().mainVolume = p;
    // The device gets the attenuation: position 40 sends 0 and position 0 sends 66.
    mLink.Main_Volume_Ctrl(static_cast<float>(mainVolumeAttenuation(p)), false);
}

void EqualizerManager::SetMainVolumeEdit(const std::string& text) {
    // Off text gives position 0, other text its leading integer, which SetMainVolume clamps: "55"
    // becomes 40.
    SetMainVolume(isOffText(text) ? kMainVolumeMin : leadingInt(text));
}

void EqualizerManager::SetMainVolumeUp(bool up) {
    // A stored value outside 0..40 is clamped first, so stepping from an unfilled record starts at
    // an end of the range.
    const int from = std::clamp(live().mainVolume, kMainVolumeMin, kMainVolumeMax);
    const int p = from + (up ? 1 : -1);
    // A step past either end does nothing.
    if (p < kMainVolumeMin || p > kMainVolumeMax) return;
    SetMainVolume(p);
}

void EqualizerManager::SetMainMute(bool muted) {
    live().mainVolumeMute = muted ? 1 : 0;
    mView.showMainMute(muted);
    // The device's mute flag is 1 for muted.
    mLink.Mute_Ctrl(muted ? 1 : 0, false);
}

void EqualizerManager::UpdateAllVolumeEdit() {
    // The slider is clamped while the text can show the dash, as on a device event.
    mView.showMainVolume(std::clamp(live().mainVolume, kMainVolumeMin, kMainVolumeMax),
                         mainVolumeText(live().mainVolume));
    for (int ch = 0; ch < kOutputCount; ++ch) showVolume(ch);
}

void EqualizerManager::SetAmpOnOff() {
    // Toggles from the stored state: ampOn 0 means off, so the switch turns it on.
    const bool on = live().ampOn == 0;
    SetAmpState(on);
    // The device flag is the inverse: turning on sends 0.
    mLink.Amp_Mute_Ctrl(on ? 0 : 1, false);
}

void EqualizerManager::SetAmpState(bool on) {
    // SetAmpState changes only the model and the view; SetAmpOnOff adds the send.
    live().ampOn = on ? 1 : 0;
    mView.showAmpState(on);
}

}  // namespace norvane
