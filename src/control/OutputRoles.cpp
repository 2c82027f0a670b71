// The output strips' speaker roles, output reset, link and lock.
#include <algorithm>

#include "app/Log.h"
#include "control/OutputStrips.h"
#include "control/StripValues.h"
#include "core/Units.h"
#include "model/LinkPartners.h"
#include "model/OutputRole.h"

namespace norvane {

using namespace strips;

// ---------------------------------------------------------------------------------------
// Roles, reset, link, lock

std::vector<OutputStrips::RoleMenuItem> OutputStrips::OutputMenuItems(int ch) const {
    // One item per role code from 0 to kRoleCount-1, in code order. The tick and the enabled state
    // come from the live record, which is only read here.
    std::vector<RoleMenuItem> items;
    const TuningModel& m = mCtx.live();
    // Role 0 is listed too. It is the role that showRoles leaves out of the speaker icons and that
    // SetOutputReset gives every output when emptying.
    for (int role = 0; role < kRoleCount; ++role) {
        items.push_back({std::string(outputRoleInfo(role).itemKey), role, m.roleInUse(role),
                         m.roleAvailable(role, ch)});
    }
    return items;
}

void OutputStrips::showRoles() {
    const TuningModel& m = mCtx.live();
    // Only outputs with a role above 0 add an icon, one entry per output, so two outputs with the
    // same role give two entries. Every output's button gets its text, role 0 included.
    std::vector<int> visible;
    for (int ch = 0; ch < kOutputCount; ++ch) {
        if (m.outputs[ch] > 0) visible.push_back(m.outputs[ch]);
        mView.showRoleButton(ch, std::string(outputRoleInfo(m.outputs[ch]).buttonText));
    }
    mView.showSpeakerIcons(visible);
}

// An unknown key makes roleFromItemKey return a negative role, and an invalid output is ignored.
// Either way nothing changes and nothing is sent.
void OutputStrips::SetOutputValue(int ch, const std::string& key) {
    const int role = roleFromItemKey(key);
    if (!validChannel(ch) || role < 0) return;
    TuningModel& m = mCtx.live();
    // Changing the role replaces the output's crossover with that role's default, so the crossover
    // set earlier on this output is lost.
    m.outputs[ch] = role;
    m.channels[ch].crossover = defaultCrossoverFor(role);
    // The divider is refreshed only when this output is the edited one. SetCurChannelChange below
    // then also makes it the edited one.
    if (ch == m.currChannel) mEqualizer.SetFreqDivider(ch);
    showRoles();
    SetCurChannelChange(ch);

    // Single-output commands pass the output as both the first and the last of the range. The type
    // code goes by pointer as a one-element array.
    const auto c = static_cast<uint8_t>(ch);
    const auto code = static_cast<uint8_t>(role);
    mCtx.link.CH_Type_Ctrl(0, 0, c, c, &code, false);
    const Crossover& x = m.channels[ch].crossover;
    mCtx.link.Filter_Ctrl(0, 0, c, kHighPass, static_cast<uint8_t>(x.hp.type()),
                          static_cast<uint16_t>(x.hp.fs()), static_cast<uint8_t>(x.hp.slope()),
                          false);
    mCtx.link.Filter_Ctrl(0, 0, c, kLowPass, static_cast<uint8_t>(x.lp.type()),
                          static_cast<uint16_t>(x.lp.fs()), static_cast<uint8_t>(x.lp.slope()),
                          false);
    // After the type and both filters, the trim is sent again with the output's unchanged gain.
    sendTrim(ch);
}

// Linking off: the link button, the partners and the device.
void OutputStrips::endLink() {
    // linkOutputs entries of -1 mean no partner, which the volume and delay propagation check
    // through validChannel. The lock is left as it is.
    TuningModel& m = mCtx.live();
    m.linkMode = 0;
    m.linkOutputs.fill(-1);
    // The second argument of showLinkButton is true only when no output is synchronized.
    const bool anySync =
        std::any_of(m.syncChannels.begin(), m.syncChannels.end(), [](int32_t s) { return s != 0; });
    mView.showLinkButton(false, !anySync);
    // Zero pairs and no pair data: the device gets link off.
    mCtx.link.CH_Link_Ctrl(0, 0, 0, nullptr, false);
}

void OutputStrips::SetOutputReset() {
    const int answer =
        mDialogs.ask("${empty_output_tips}", {"${default}", "${cancel}", "${emptied}"});
    // Answer 0 leaves everything as it was. Answer 1 gives output ch the role kResetRoles[ch], and
    // any other answer gives every output role 0.
    if (answer == 0) return;
    for (int ch = 0; ch < kOutputCount; ++ch) {
        const int role = answer == 1 ? kResetRoles[ch] : 0;
        // Going through SetOutputValue means each output also gets its role's default crossover,
        // the type, filter and trim commands, and a reselect.
        SetOutputValue(ch, std::string(outputRoleInfo(role).itemKey));
    }
    TuningModel& m = mCtx.live();
    // A reset always ends with lock off, role buttons enabled and link off.
    m.lockMode = 0;
    mView.showLockButton(false);
    mCtx.link.CH_Lock_Ctrl(0, 0, false);
    mView.setRoleButtonsEnabled(true);
    endLink();
    // Gains are not touched by the reset. All trims are sent once more in one command covering
    // outputs 0 to kOutputCount-1.
    std::array<float, kOutputCount> attenuations{};
    for (int ch = 0; ch < kOutputCount; ++ch) {
        attenuations[ch] =
            static_cast<float>(units::trimAttenuation(units::GainDb{m.channels[ch].gain}).value);
    }
    mCtx.link.Trim_Ctrl(0, 0, 0, kOutputCount - 1, attenuations.data(), false);
    SetCurChannelChange(0);
}

void OutputStrips::SetOutputLink() {
    TuningModel& m = mCtx.live();
    // An unlinkable record forces link off on screen and on the device and shows the message. The
    // lock is left as it is.
    if (!m.isLinkable()) {
        m.linkMode = 0;
        mView.showLinkButton(false, true);
        mCtx.link.CH_Link_Ctrl(0, 0, 0, nullptr, false);
        mDialogs.showMessage("${not_linkable_tips}");
        return;
    }
    std::vector<uint8_t> pairs;
    // Link was on, so this turns it off. Lock goes off with it, and pairs stays empty, so the
    // final command sends mode 0 with no pairs.
    if (m.linkMode == 1) {
        mView.setSynchronizeEnabled(true);
        m.linkMode = 0;
        m.linkOutputs.fill(-1);
        mView.showLinkButton(false, true);
        m.lockMode = 0;
        mView.showLockButton(false);
        mCtx.link.CH_Lock_Ctrl(0, 0, false);
        mView.setRoleButtonsEnabled(true);
    } else {
        const int direction = mDialogs.askLinkDirection();
        // A direction of 0 cancels: nothing is changed or sent.
        if (direction == 0) {
            mView.showLinkButton(false, true);
            return;
        }
        mView.setSynchronizeEnabled(false);
        m.linkMode = 1;
        mView.showLinkButton(true, true);
        // Linking always locks: role and synchronize controls are disabled until unlinked.
        m.lockMode = 1;
        mView.showLockButton(true);
        mCtx.link.CH_Lock_Ctrl(0, 1, false);
        mView.setRoleButtonsEnabled(false);

        // Fills linkOutputs with each output's partner, or a negative value for none.
        computeLinkPartners(m);
        for (int n = 0; n < kOutputCount; ++n) {
            const int r = m.linkOutputs[n];
            if (r < 0) continue;
            // Left roles carry lower codes than their mirrors: direction 1 copies left to right.
            const bool copy =
                direction == 1 ? m.outputs[n] < m.outputs[r] : m.outputs[r] < m.outputs[n];
            if (!copy) continue;
            m.copyOutputConfig(n, r);
            // Each copied pair adds two bytes (n, r). The pair count sent below is therefore
            // pairs.size()/2.
            pairs.push_back(static_cast<uint8_t>(n));
            pairs.push_back(static_cast<uint8_t>(r));
        }
        // These run after linkMode is set to 1, so any step they make also reaches the edited
        // output's partner.
        const int cur = m.currChannel;
        showVolume(cur);
        SetChVolume(cur, sliderOf(m.channels[cur].gain));
        SetChDelay(cur, sliderOfDelay(m.channels[cur].delay));
    }
    SetCurChannelChange(m.currChannel);
    mCtx.link.CH_Link_Ctrl(0, m.linkMode == 1 ? 1 : 0, static_cast<uint8_t>(pairs.size() / 2),
                           pairs.data(), false);
}

void OutputStrips::SetOutpuLock() {
    TuningModel& m = mCtx.live();
    // Locked: answer 1 to the unlock question unlocks. Any other answer keeps the lock, and then
    // the synchronize controls are left alone.
    if (m.lockMode) {
        if (mDialogs.ask("${unlock_output_tips}", {"${confirm}", "${cancel}"}) == 1) {
            m.lockMode = 0;
            mView.showLockButton(false);
            mView.setSynchronizeEnabled(true);
        }
    } else if (mDialogs.ask("${lock_output_tips}", {"${confirm}", "${cancel}"}) == 1) {
        m.lockMode = 1;
        mView.showLockButton(true);
    } else {
        mView.setSynchronizeEnabled(true);
    }
    mView.setRoleButtonsEnabled(m.lockMode == 0);
    // Link needs the lock, so unlocking while linked also ends the link.
    if (m.lockMode == 0 && m.linkMode == 1) endLink();
    if (m.lockMode == 0) SetCurChannelChange(m.currChannel);
    // The lock state is sent on every path, even when the answer left it unchanged.
    mCtx.link.CH_Lock_Ctrl(0, m.lockMode == 1 ? 1 : 0, false);
}

}  // namespace norvane
