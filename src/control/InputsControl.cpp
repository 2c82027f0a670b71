// The input-source selector and the per-output input options.
#include "control/InputsControl.h"

#include "app/Log.h"
#include "model/ModelLimits.h"

namespace norvane {

// The device takes a source switch as 0x51 + the source code.
constexpr int kSourceSwitchBase = 81;
// Inputs an output option can route, and the mix level an input switched on at 0 gets.
constexpr int kMaxRoutedInputs = 6;
constexpr int kFullInputLevel = 100;

InputsControl::InputsControl(ControlContext ctx, InputsView& view)
    : mCtx(ctx), mView(view), mPoll([link = &ctx.link] {
          // Only while connected: the queue is open exactly then.
          if (link->QueueEnabled()) link->Get_Main_Volume();
      }) {}

void InputsControl::SetInputSource(int source) {
    if (!validSource(source)) return;
    TuningModel& m = mCtx.live();
    m.source = source;
    mView.showSource(source);
    // Every output shows the routing of the new source, so that no option keeps the state of
    // the previous one.
    for (int o = 0; o < kOutputCount; ++o) mView.showChannelInputs(o, m.inputs[source][o]);
    if (!mCtx.link.QueueEnabled()) return;  // not connected: the display only
    mCtx.link.Source_Switch_Ctrl(static_cast<uint8_t>(kSourceSwitchBase + source), false);
    mPoll.start();
}

bool InputsControl::refresh(const ModelUpdate& u) {
    using What = ModelUpdate::What;
    const TuningModel& m = mCtx.live();
    if (u.what == What::Source) {
        mView.showSource(m.source);
        for (int c = 0; c < kOutputCount; ++c) mView.showChannelInputs(c, m.inputs[m.source][c]);
        return true;
    }
    if (u.what == What::Inputs) {
        if (u.source == m.source) mView.showChannelInputs(u.channel, m.inputs[m.source][u.channel]);
        return true;
    }
    return false;
}

void InputsControl::SetChannelInput(int input, int out, bool on) {
    TuningModel& m = mCtx.live();
    const int s = m.source;
    if (input < 1 || input > kMaxRoutedInputs || !validChannel(out) || !validSource(s)) return;
    int32_t& mask = m.inputs[s][out];
    const int32_t bit = 1 << (input - 1);
    mask = on ? (mask | bit) : (mask & ~bit);
    DebugLogA("set channel %d input = 0x%x\n", out, mask);
    const uint16_t masks[1] = {static_cast<uint16_t>(mask)};
    mCtx.link.Mix_Ch_Ctrl(0, static_cast<uint8_t>(s), static_cast<uint8_t>(out),
                          static_cast<uint8_t>(out), masks, false);
    // An input switched on at level 0 would still be silent: it gets the full level.
    int32_t& level = m.inputMixVolume[s][input - 1][out];
    if (on && level == 0) {
        level = kFullInputLevel;
        const int trims[1] = {kFullInputLevel};
        mCtx.link.Input_Mix_Trim_Ctrl(0, static_cast<uint8_t>(s), static_cast<uint8_t>(input - 1),
                                      static_cast<uint8_t>(out), static_cast<uint8_t>(out), trims,
                                      false);
    }
}

}  // namespace norvane
