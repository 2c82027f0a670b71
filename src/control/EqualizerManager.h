#pragma once
// EqualizerManager: the controller. It owns the tuning records (the live record, ten scene
// records and their names), the one DeviceLink and its decoder, and carries out what the user
// asks for: connecting and reading the device back, and (in later parts) every edit. It is free
// of any UI toolkit: the main window reaches it through its operations and HandleMessage, and
// it reaches the window through ControlView.
//
// Threads: construct, call the operations and HandleMessage on one thread (the UI thread),
// which alone writes the records. The read-back thread sends commands and posts messages; it
// reads the records only after the UI thread has applied every event it caused (a fence).

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/AppInfo.h"
#include "control/ControlView.h"
#include "control/DelayUnits.h"
#include "device/DeviceLink.h"
#include "device/ResponseDecoder.h"
#include "model/SceneNameCodec.h"
#include "model/TuningRecords.h"

namespace norvane {

// The device model the tool supports, and its built-in firmware version.
constexpr int kSupportedModel = 77;
constexpr int kBuiltInMasterVersion = 1;
constexpr int kBuiltInSlaveVersion = 45;

class EqualizerManager {
public:
    // `backend` is the transport; `view` must outlive the manager.
    EqualizerManager(std::shared_ptr<HidBackend> backend, ControlView& view);
    ~EqualizerManager();
    EqualizerManager(const EqualizerManager&) = delete;
    EqualizerManager& operator=(const EqualizerManager&) = delete;

    // The main window's message target: device events and job results are posted to it, and
    // the window hands each one back to HandleMessage on its own thread.
    void SetMainWindow(std::shared_ptr<MessageTarget> window);
    // Handles one posted message. True when it was one of the controller's.
    bool HandleMessage(const WindowMessage& msg);

    // --- Connection -------------------------------------------------------------------
    // The Connect button (reportFailure true), the start-up attempt and plug-in (false).
    void ConnectDevice(bool reportFailure);
    void DisconnectDevice();
    void DevicePlugin();
    void DevicePlugOut();
    // The main window's handler of WM_SYNC_DONE.
    void OnSyncDone();
    ConnectState connectState() const { return mConnectState; }
    // Model number of the connected device, -1 when none (or refused).
    int modelNumber() const { return mModelNumber; }
    // A forced firmware update is running (its window exists).
    void SetForcedUpdateRunning(bool running) { mForceUpdateRunning = running; }
    bool forcedUpdateRunning() const { return mForceUpdateRunning; }

    // --- Read-back (run on a job thread, never on the UI thread) --------------------------
    // The full read-back of the live settings: -1 when the handshake got no answer, else 0.
    int PC_UI_Status_Init();
    // Reads stored scene `scene` (1..10) into its scene record.
    void ReadSceneValues(int scene);
    // Waits until the UI thread has applied every event posted before this call (or the
    // window is gone, or 10 s have passed). True when it was applied.
    bool WaitForEventsApplied();

    // --- Sending records (job threads) ---------------------------------------------------
    void SetReadCurProfileToMCU(const TuningModel& record);
    void SetReadWholeProfileToMCU();

    // --- Output strips, main volume, amplifier (UI thread) ---------------------------------
    // Each stores the new value in the live record, shows it through the view and queues the
    // matching command (dropped while not connected). `ch` is an output 0..5; others are
    // ignored.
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
    // The input-source selector chose `source` (0..8): shows its input routing and, when
    // connected, switches the device and starts polling its main volume.
    void SetInputSource(int source);
    // The option of input `input` (1..6) of output `out` was switched: routes the input of the
    // current source to the output or not (an input switched on at level 0 gets level 100).
    void SetChannelInput(int input, int out, bool on);

    // --- Access -------------------------------------------------------------------------
    DeviceLink& link() { return mLink; }
    TuningRecords& records() { return *mRecords; }
    const TuningRecords& records() const { return *mRecords; }
    TuningModel& live() { return mRecords->currentProfile; }
    const SceneNameCodec& sceneNameCodec() const { return mCodec; }
    void SetSceneNameCodePage(const std::string& codePage) { mCodec = SceneNameCodec(codePage); }
    // Marker files ("noForceUpdate.ini" ...); by default looked up in the current folder.
    void SetMarkerCheck(std::function<bool(const std::string&)> exists);
    // The read-back job has finished (for callers that wait on it).
    bool readBackRunning() const { return mReadBackRunning; }
    // The transport's name: "usb", "virtual" or "tcp:HOST:PORT".
    const std::string& transportName() const { return mTransportName; }
    // What to tell the user when the amplifier cannot be reached (`opened` false: it could not
    // be opened; true: it opened but did not answer), in the terms of the transport: a USB
    // cable, a relay's address (or that it serves another program), or the virtual amplifier's
    // plug.
    std::string connectFailureText(bool opened) const;

private:
    void setConnectState(ConnectState s);
    void startReadBack();
    void joinReadBack();
    void readBackThread();
    void readEqualizerBands(int scene);
    void sendRecord(const TuningModel& record, int scene, bool allSources, bool immediately);
    void post(uint32_t message);
    bool forceUpdateDue() const;
    void refreshControls(const ModelUpdate& u);
    void sendTrim(int ch);
    void sendDelay(int ch);
    void showVolume(int ch);
    void recordSyncReference(int ch);
    void propagateVolume(int from, float diff);
    void applyDelay(int ch, float ms, int sliderMicros);
    void showRoles();
    void endLink();

    ControlView& mView;
    std::unique_ptr<TuningRecords> mRecords;
    SceneNameCodec mCodec;
    std::string mTransportName;  // "usb", "virtual", "tcp:HOST:PORT"
    DeviceLink mLink;
    ResponseDecoder mDecoder{mLink};
    std::function<bool(const std::string&)> mMarkerExists;

    ConnectState mConnectState = ConnectState::Disconnected;
    int mModelNumber = -1;
    bool mForceUpdateRunning = false;
    DelayUnit mDelayUnit = DelayUnit::Milliseconds;

    std::thread mReadBack;
    std::atomic<bool> mReadBackRunning{false};
};

}  // namespace norvane
