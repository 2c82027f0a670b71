#pragma once
// EqualizerManager: the controller, and the front the windows and the command-line tool talk
// to. It owns the tuning records (the live record, ten scene records and their names), the one
// DeviceLink and its decoder, and collaborators by concern, each with a view interface of its
// own (ControlView.h):
//   ConnectionControl  connecting, hot plug, the read-back
//   OutputStrips       channel volumes, delays, mute, phase, roles, link, lock, main volume
//   EqualizerControl   what the equalizer editor shows: band rows, crossover, curves
//   EqualizerEdits     the band, crossover, bypass, reset and mode edits of the edited output
//   InputsControl      the input source, the routing of inputs, the main-volume poll
//   ScenesProfiles     sending records and scenes, reading a stored scene, scene window
//   UpgradeControl     the firmware: loader, forced update
//   MemoryControl      the DSP memory window's reads and writes
// Device events reach the controller as posted window messages; HandleMessage applies each to
// the records (DeviceEventApply.h) and tells the collaborators what changed. The link hands
// every packet to the controller's sink (DeviceEvents), which decodes it and posts the events
// to the window target the controller was given.
//
// Threads: construct, call the operations and HandleMessage on one thread (the UI thread),
// which alone writes the records. Job threads (the read-back, pushes, the main-volume poll)
// send commands and post messages; they read the records only after the UI thread has applied
// every event they caused (a fence).

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control/ConnectionControl.h"
#include "control/ControlView.h"
#include "control/DelayUnits.h"
#include "control/DeviceEvents.h"
#include "control/EqualizerControl.h"
#include "control/EqualizerEdits.h"
#include "control/ExchangeTally.h"
#include "control/InputsControl.h"
#include "control/MemoryControl.h"
#include "control/OutputStrips.h"
#include "control/ScenesProfiles.h"
#include "control/SettingReadBack.h"
#include "control/UpgradeControl.h"
#include "device/DeviceLink.h"
#include "device/transport/Backends.h"
#include "model/SceneNameCodec.h"
#include "model/TuningRecords.h"
#include "platform/DeviceWatcher.h"

namespace norvane {

class EqualizerManager {
public:
    // `backend` is the transport; `view` must outlive the manager.
    EqualizerManager(std::shared_ptr<HidBackend> backend, ControlView& view);
    // The transport as makeBackend chose it (with the virtual amplifier behind "virtual").
    EqualizerManager(BackendChoice transport, ControlView& view);
    ~EqualizerManager();
    EqualizerManager(const EqualizerManager&) = delete;
    EqualizerManager& operator=(const EqualizerManager&) = delete;

    // The main window's message target: device events and job results are posted to it, and
    // the window hands each one back to HandleMessage on its own thread.
    void SetMainWindow(std::shared_ptr<MessageTarget> window);
    // Handles one posted message. True when it was one of the controller's.
    bool HandleMessage(const WindowMessage& msg);

    // --- Connection (ConnectionControl) ---
    void ConnectDevice(bool reportFailure) {
        mDspStatusReport.reset();
        mConnection.ConnectDevice(reportFailure);
    }
    void DisconnectDevice() { mConnection.DisconnectDevice(); }
    void DevicePlugin() { mConnection.DevicePlugin(); }
    void DevicePlugOut() { mConnection.DevicePlugOut(); }
    void OnSyncDone() { mConnection.OnSyncDone(); }
    ConnectState connectState() const { return mConnection.connectState(); }
    int modelNumber() const { return mConnection.modelNumber(); }
    bool readBackRunning() const { return mConnection.readBackRunning(); }
    const std::string& transportName() const { return mConnection.transportName(); }
    std::string connectFailureText(bool opened) const {
        return mConnection.connectFailureText(opened);
    }
    // The full read-back of the live settings (a job thread): -1 without a handshake, else 0.
    int PC_UI_Status_Init() { return mConnection.PC_UI_Status_Init(); }
    // Waits until the UI thread has applied every event posted before this call (or the window
    // is gone, or 10 s have passed). True when it was applied. Job threads only.
    bool WaitForEventsApplied();
    // The getters the last read-back (PC_UI_Status_Init) or stored-scene read (ReadSceneValues)
    // got no answer to, even when asked twice, by builder name; empty when all answered.
    std::vector<std::string> readBackMisses() const { return mReadBackMisses.get(); }
    // When a DSP status report ended the connection since the last ConnectDevice: the state it
    // reported (true on, false off).
    std::optional<bool> dspStatusReport() const { return mDspStatusReport; }

    // --- Firmware (UpgradeControl) ---
    void SetForcedUpdateRunning(bool running) { mUpgrade.SetForcedUpdateRunning(running); }
    bool forcedUpdateRunning() const { return mUpgrade.forcedUpdateRunning(); }

    // --- Scenes and profiles (ScenesProfiles; job threads) ---
    void ReadSceneValues(int scene) { mScenes.ReadSceneValues(scene); }
    void SetReadCurProfileToMCU(const TuningModel& record) {
        mScenes.SetReadCurProfileToMCU(record);
    }
    void SetReadWholeProfileToMCU() { mScenes.SetReadWholeProfileToMCU(); }
    void SetScenesView(ScenesView* view) { mScenes.SetView(view); }
    // The settings the last push could not set with the setters it sent now (settingName);
    // its queued setters that fail reach the view's settingNotTaken like every other.
    std::vector<std::string> pushFailures() const { return mPushFailures.get(); }

    // --- Settings the amplifier did not take ---
    // A queued setter that was refused or unanswered twice while connected is named to the
    // view (settingNotTaken) and read back on a job thread, so that its control shows what the
    // amplifier holds. True when no such read-back waits or runs.
    bool settingReadBackIdle() const { return mSettingReadBack.idle(); }

    // --- Output strips, main volume, amplifier (OutputStrips) ---
    void SetChVolume(int ch, int sliderTenths) { mStrips.SetChVolume(ch, sliderTenths); }
    void SetChVolumeEdit(int ch, const std::string& text) { mStrips.SetChVolumeEdit(ch, text); }
    void SetChVolumeUp(int ch, bool up) { mStrips.SetChVolumeUp(ch, up); }
    void SetChDelay(int ch, int sliderMicros) { mStrips.SetChDelay(ch, sliderMicros); }
    void SetChDelayEdit(int ch, const std::string& text) { mStrips.SetChDelayEdit(ch, text); }
    void SetChDelayUp(int ch, bool up) { mStrips.SetChDelayUp(ch, up); }
    void SetDelayUnit(DelayUnit unit) { mStrips.SetDelayUnit(unit); }
    DelayUnit delayUnit() const { return mStrips.delayUnit(); }
    void SetChMute(int ch, bool muted) { mStrips.SetChMute(ch, muted); }
    void SetChPhase(int ch, bool reversed) { mStrips.SetChPhase(ch, reversed); }
    void SetChSynchronize(int ch, bool checked) { mStrips.SetChSynchronize(ch, checked); }
    void SetCurChannelChange(int ch) { mStrips.SetCurChannelChange(ch); }
    void SetSpeakerFocus(int role) { mStrips.SetSpeakerFocus(role); }
    using RoleMenuItem = OutputStrips::RoleMenuItem;
    std::vector<RoleMenuItem> OutputMenuItems(int ch) const { return mStrips.OutputMenuItems(ch); }
    void SetOutputValue(int ch, const std::string& key) { mStrips.SetOutputValue(ch, key); }
    void SetOutputReset() { mStrips.SetOutputReset(); }
    void SetOutputLink() { mStrips.SetOutputLink(); }
    void SetOutpuLock() { mStrips.SetOutpuLock(); }
    void SetMainVolume(int position) { mStrips.SetMainVolume(position); }
    void SetMainVolumeEdit(const std::string& text) { mStrips.SetMainVolumeEdit(text); }
    void SetMainVolumeUp(bool up) { mStrips.SetMainVolumeUp(up); }
    void SetMainMute(bool muted) { mStrips.SetMainMute(muted); }
    void UpdateAllVolumeEdit() { mStrips.UpdateAllVolumeEdit(); }
    void SetAmpOnOff() { mStrips.SetAmpOnOff(); }
    void SetAmpState(bool on) { mStrips.SetAmpState(on); }

    // --- Equalizer and crossover of the edited output (EqualizerEdits, EqualizerControl) ---
    // Band b = 0..30; the window passes what its controls hold.
    void EqualizerCallback(int index, CurveKind kind, const CurveEdit& edit) {
        mEqEdits.EqualizerCallback(index, kind, edit);
    }
    void SetChEqEdit(int b, const std::string& freqText, const std::string& qText,
                     const std::string& gainText) {
        mEqEdits.SetChEqEdit(b, freqText, qText, gainText);
    }
    void SetChEqSlider(int b, int sliderTenths, const std::string& freqText,
                       const std::string& qText) {
        mEqEdits.SetChEqSlider(b, sliderTenths, freqText, qText);
    }
    void SetEqFreqUp(int b, bool up) { mEqEdits.SetEqFreqUp(b, up); }
    void SetEqGainUp(int b, bool up) { mEqEdits.SetEqGainUp(b, up); }
    void SetEqQUp(int b, bool up) { mEqEdits.SetEqQUp(b, up); }
    void OnEqEnable(int b) { mEqEdits.OnEqEnable(b); }
    void SetHpFreq(const std::string& text) { mEqEdits.SetCornerFreq(Filter::HighPass, text); }
    void SetLpFreq(const std::string& text) { mEqEdits.SetCornerFreq(Filter::LowPass, text); }
    void SetHpFreqUp(bool up) { mEqEdits.SetCornerFreqUp(Filter::HighPass, up); }
    void SetLpFreqUp(bool up) { mEqEdits.SetCornerFreqUp(Filter::LowPass, up); }
    // The combo item chosen: the type code 1..3, the slope code 0..8.
    void SetHpType(int index) { mEqEdits.SetFilterType(Filter::HighPass, index); }
    void SetLpType(int index) { mEqEdits.SetFilterType(Filter::LowPass, index); }
    void SetHpSlope(int index) { mEqEdits.SetFilterSlope(Filter::HighPass, index); }
    void SetLpSlope(int index) { mEqEdits.SetFilterSlope(Filter::LowPass, index); }
    void SetFreqDivider(int ch) { mEqualizer.SetFreqDivider(ch); }
    void UpdateBandControls(int ch) { mEqualizer.UpdateBandControls(ch); }
    void SetOutputBypass() { mEqEdits.SetOutputBypass(); }
    void SetOutputEqReset() { mEqEdits.SetOutputEqReset(); }
    void SetEqMode() { mEqEdits.SetEqMode(); }
    bool eqParametric() const { return mEqualizer.parametric(); }
    void ShowChannelCurve(int ch, bool shown) { mEqualizer.ShowChannelCurve(ch, shown); }
    void UpdateEqualizer(int selectedBand) { mEqualizer.UpdateEqualizer(selectedBand); }

    // --- Inputs (InputsControl) ---
    void SetInputSource(int source) { mInputs.SetInputSource(source); }
    void SetChannelInput(int input, int out, bool on) { mInputs.SetChannelInput(input, out, on); }
    bool mainVolumePolling() const { return mInputs.mainVolumePolling(); }

    // --- DSP memory (MemoryControl) ---
    void SetMemoryView(MemoryView* view) { mMemory.SetView(view); }
    bool ReadMemoryWord(uint32_t address) { return mMemory.ReadWord(address); }
    void WriteMemoryWord(uint32_t address, uint32_t data) { mMemory.WriteWord(address, data); }

    // --- Hot plug ---
    // The watcher that tells this transport's arrivals and removals (null when it has none).
    // The caller starts and owns it; it must not outlive the manager.
    std::unique_ptr<platform::DeviceWatcher> MakeDeviceWatcher() const;
    // The in-process amplifier behind a "virtual" transport, else null.
    const std::shared_ptr<emu::VirtualAmplifier>& amplifier() const { return mTransport.amplifier; }

    // --- Access ---
    DeviceLink& link() { return mLink; }
    TuningRecords& records() { return *mRecords; }
    const TuningRecords& records() const { return *mRecords; }
    TuningModel& live() { return mRecords->currentProfile; }
    const SceneNameCodec& sceneNameCodec() const { return mCodec; }
    void SetSceneNameCodePage(const std::string& codePage) { mCodec = SceneNameCodec(codePage); }
    // Marker files ("noForceUpdate.ini" ...); by default looked up in the current folder.
    void SetMarkerCheck(std::function<bool(const std::string&)> exists);

private:
    ControlContext context() { return ControlContext{mLink, *mRecords}; }
    // Every message the controller posts to its own window goes through here (any thread).
    void postToWindow(WindowMessage msg);
    void post(uint32_t message);
    // The link's failure handler (worker thread) and the UI thread's end of it.
    void onCommandFailed(const proto::Request& request, LinkResult result);
    void onSettingNotTaken(const WindowMessage& msg);
    void onDspValue(const WindowMessage& msg);
    void onMcuValue(const WindowMessage& msg);
    void onSceneMessage(const WindowMessage& msg);

    ControlView& mView;
    BackendChoice mTransport;
    std::unique_ptr<TuningRecords> mRecords;
    SceneNameCodec mCodec;
    std::string mTransportName;  // read from the backend before the link takes it
    DeviceLink mLink;
    DeviceEvents mEvents{proto::Context{kOutputCount, kMaxInputs}};
    std::function<bool(const std::string&)> mMarkerExists;
    std::function<bool()> mEventsApplied;
    ExchangeFailures mReadBackMisses;
    ExchangeFailures mPushFailures;
    std::optional<bool> mDspStatusReport;  // UI thread

    // Collaborators; each lives as long as the manager and uses what is declared above it.
    EqualizerControl mEqualizer{context(), mView};
    EqualizerEdits mEqEdits{context(), mEqualizer, mView};
    OutputStrips mStrips{context(), mView, mView, mEqualizer};
    InputsControl mInputs{context(), mView};
    UpgradeControl mUpgrade{context(), mView, mMarkerExists};
    ScenesProfiles mScenes{context(), mCodec, mEventsApplied, mReadBackMisses, mPushFailures};
    MemoryControl mMemory{context()};
    ConnectionControl mConnection;
    // Ends (joined) before the link and the decoder its getters use.
    SettingReadBack mSettingReadBack{[this](const proto::Request& r) { mLink.sendAndWait(r); }};
};

}  // namespace norvane
