#pragma once
// Connecting to the amplifier and reading it back: the Connect button, hot plug, the read-back
// thread (handshake, model check, every setting), the step to the connected state, and the
// decision to offer the forced update. UI thread, except the read-back on its own thread.

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "control/ControlContext.h"
#include "control/ControlView.h"
#include "control/EqualizerControl.h"
#include "control/InputsControl.h"
#include "control/ReadBack.h"
#include "control/UpgradeControl.h"

namespace norvane {

class ConnectionControl {
public:
    struct Parts {
        ConnectionView& view;
        DialogView& dialogs;
        UpgradeControl& upgrade;
        EqualizerControl& equalizer;
        InputsControl& inputs;
        // Posts a plain window message to the main window (any thread).
        std::function<void(uint32_t)> post;
        // Waits until the UI thread has applied every event posted before (job threads).
        std::function<bool()> eventsApplied;
        // Where the read-back leaves the getters it got no answer to.
        ExchangeFailures& misses;
    };
    // `transportName` names the transport: "usb", "virtual" or "tcp:HOST:PORT".
    ConnectionControl(ControlContext ctx, Parts parts, std::string transportName);
    // Waits for a read-back still running.
    ~ConnectionControl();

    // The Connect button (reportFailure true), the start-up attempt and plug-in (false).
    void ConnectDevice(bool reportFailure);
    void DisconnectDevice();
    void DevicePlugin();
    void DevicePlugOut();
    // The main window's handler of WM_SYNC_DONE.
    void OnSyncDone();

    // The full read-back of the live settings (job thread): -1 when the handshake got no
    // answer, else 0. A getter that is refused or unanswered is asked once more; those that
    // still get no answer are left in the misses (Parts), and the step to the connected state
    // tells the user about them ("${readback_incomplete}").
    int PC_UI_Status_Init();

    ConnectState connectState() const { return mConnectState; }
    // Model number of the connected device, -1 when none (or refused).
    int modelNumber() const { return mModelNumber; }
    void setModelNumber(int model) { mModelNumber = model; }
    bool readBackRunning() const { return mReadBackRunning; }
    const std::string& transportName() const { return mTransportName; }
    // What to tell the user when the amplifier cannot be reached (`opened` false: it could not
    // be opened; true: it opened but did not answer), in the terms of the transport: a USB
    // cable, a relay's address (or that it serves another program), or the virtual amplifier's
    // plug.
    std::string connectFailureText(bool opened) const;

    // Waits until a read-back thread has ended.
    void joinReadBack();

private:
    void setConnectState(ConnectState s);
    void startReadBack();
    void readBackThread();

    ControlContext mCtx;
    Parts mParts;
    std::string mTransportName;
    ConnectState mConnectState = ConnectState::Disconnected;
    int mModelNumber = -1;
    std::thread mReadBack;
    std::atomic<bool> mReadBackRunning{false};
};

}  // namespace norvane
