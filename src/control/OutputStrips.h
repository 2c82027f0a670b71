#pragma once
// The output strips: channel volume with synchronize and link propagation, delay and its
// units, mute, phase, the selection of the edited output, speaker roles, output reset, link
// and lock; the main volume, main mute and the amplifier switch.
//
// Each operation stores the new value in the live record, shows it through the view and
// queues the matching command (dropped while not connected). UI thread only.

#include <string>
#include <vector>

#include "control/ControlContext.h"
#include "control/ControlView.h"
#include "control/DelayUnits.h"
#include "control/DeviceEventApply.h"
#include "control/EqualizerControl.h"

namespace norvane {

class OutputStrips {
public:
    OutputStrips(ControlContext ctx, OutputStripsView& view, DialogView& dialogs,
                 EqualizerControl& equalizer)
        : mCtx(ctx), mView(view), mDialogs(dialogs), mEqualizer(equalizer) {}

    // `ch` is an output 0..5; others are ignored.
    void SetChVolume(int ch, int sliderTenths);
    void SetChVolumeEdit(int ch, const std::string& text);
    void SetChVolumeUp(int ch, bool up);
    void SetChDelay(int ch, int sliderMicros);
    void SetChDelayEdit(int ch, const std::string& text);
    void SetChDelayUp(int ch, bool up);
    void SetDelayUnit(DelayUnit unit);
    DelayUnit delayUnit() const { return mDelayUnit; }
    void SetChMute(int ch, bool muted);
    void SetChPhase(int ch, bool reversed);
    void SetChSynchronize(int ch, bool checked);
    void SetCurChannelChange(int ch);
    void SetSpeakerFocus(int role);

    // The items of an output's role menu: each role's menu key, whether some output holds it
    // (shown with a tick) and whether `ch` may take it.
    struct RoleMenuItem {
        std::string key;
        int role = 0;
        bool inUse = false;
        bool enabled = false;
    };
    std::vector<RoleMenuItem> OutputMenuItems(int ch) const;
    void SetOutputValue(int ch, const std::string& key);
    void SetOutputReset();
    void SetOutputLink();
    void SetOutpuLock();

    void SetMainVolume(int position);
    void SetMainVolumeEdit(const std::string& text);
    void SetMainVolumeUp(bool up);
    void SetMainMute(bool muted);
    void UpdateAllVolumeEdit();
    void SetAmpOnOff();
    void SetAmpState(bool on);

    // A device event changed the live record: refresh the controls it concerns. True when the
    // event was one of the strips'.
    bool refresh(const ModelUpdate& u);
    // Link and lock reports reselect the edited output.
    void reselect() { SetCurChannelChange(mCtx.live().currChannel); }

private:
    void sendTrim(int ch);
    void sendDelay(int ch);
    void showVolume(int ch);
    void recordSyncReference(int ch);
    void propagateVolume(int from, float diff);
    void applyDelay(int ch, float ms, int sliderMicros);
    void showRoles();
    void endLink();

    ControlContext mCtx;
    OutputStripsView& mView;
    DialogView& mDialogs;
    EqualizerControl& mEqualizer;
    DelayUnit mDelayUnit = DelayUnit::Milliseconds;
};

}  // namespace norvane
