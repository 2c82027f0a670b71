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

#include "control/ControlView.h"
#include "device/DeviceLink.h"
#include "device/ResponseDecoder.h"
#include "model/SceneNameCodec.h"
#include "model/TuningRecords.h"

namespace norvane {

// The device model the tool supports, and its built-in firmware version.
constexpr int kSupportedModel = 77;
constexpr int kBuiltInMasterVersion = 1;
constexpr int kBuiltInSlaveVersion = 45;
constexpr const char* kSoftwareVersion = "v6.7.55";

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

private:
    void setConnectState(ConnectState s);
    void startReadBack();
    void joinReadBack();
    void readBackThread();
    void readEqualizerBands(int scene);
    void sendRecord(const TuningModel& record, int scene, bool allSources, bool immediately);
    void post(uint32_t message);
    bool forceUpdateDue() const;

    std::shared_ptr<HidBackend> mBackend;
    ControlView& mView;
    std::unique_ptr<TuningRecords> mRecords;
    SceneNameCodec mCodec;
    DeviceLink mLink;
    ResponseDecoder mDecoder{mLink};
    std::function<bool(const std::string&)> mMarkerExists;

    ConnectState mConnectState = ConnectState::Disconnected;
    int mModelNumber = -1;
    bool mForceUpdateRunning = false;

    std::thread mReadBack;
    std::atomic<bool> mReadBackRunning{false};
};

}  // namespace norvane
