#pragma once
// The input source and the routing of inputs to outputs (the mixer joins here): the source
// selector, the per-output input options, and the polling of the main volume that follows a
// source switch. UI thread only, except the poll's own thread.

#include "control/ControlContext.h"
#include "control/ControlView.h"
#include "control/DeviceEventApply.h"
#include "control/MainVolumePoll.h"

namespace norvane {

class InputsControl {
public:
    InputsControl(ControlContext ctx, InputsView& view);

    // The selector chose `source` (0..8): shows its input routing and, when connected,
    // switches the device and polls its main volume for a while.
    void SetInputSource(int source);
    // The option of input `input` (1..6) of output `out` was switched: routes the input of the
    // current source to the output or not (an input switched on at level 0 gets level 100).
    void SetChannelInput(int input, int out, bool on);

    bool mainVolumePolling() const { return mPoll.running(); }
    // The device reported its main volume, or went away: no more polling.
    void stopMainVolumePolling() { mPoll.stop(); }
    // A device event about the source or an output's inputs. True when it was one of these.
    bool refresh(const ModelUpdate& u);

private:
    ControlContext mCtx;
    InputsView& mView;
    MainVolumePoll mPoll;  // last: its thread uses the members above
};

}  // namespace norvane
