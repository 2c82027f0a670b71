#pragma once
// DeviceLink: the one object that owns the connection to the amplifier. It opens and closes
// the device, frames and writes command reports, reads input reports through the receive
// parser, runs the command worker that drains the queue of deferred commands, and offers one
// request builder per device command (DspCommands.cpp, SystemCommands.cpp).
//
// Threads and locks:
//  - mExchangeMutex serialises a whole exchange (write, wait, parse). Every reader of the
//    device holds it, so the receive ring, the parser and readBuffer are only touched by one
//    thread at a time. Decoders run with it held and must not send.
//  - mWriteMutex makes report writes mutually exclusive (the write-in-progress flag of the
//    protocol); it is the only lock a send without a wait takes, so closing the device can say
//    goodbye while another thread waits for an answer.
//  - mHandleMutex guards the mHidHandle pointer. Readers and writers take a counted copy, so
//    closing the device while another thread uses it ends that use (cancel) without freeing
//    the device under it.
// Open/Close are called from the UI thread; builders from any thread.

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "device/MessageTarget.h"
#include "device/PacketDecoder.h"
#include "device/protocol/Frame.h"
#include "device/protocol/PacketParser.h"
#include "device/transport/HidBackend.h"

namespace norvane {

// An item of the command queue. Owns its payload.
struct PendingCommand {
    uint8_t cmd = 0;
    uint8_t subcmd = 0;
    uint8_t optype = 0;
    std::vector<uint8_t> payload;
};

enum class LinkWindow { Main, Scene, Memory };

class DeviceLink {
public:
    // Starts the command worker. The backend is shared with whoever made it.
    explicit DeviceLink(std::shared_ptr<HidBackend> backend);
    // Closes the device (without goodbye), stops the worker and frees queued commands unsent.
    ~DeviceLink();
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

    // --- Device primitives -------------------------------------------------------------
    // Opens the first matching device. Returns 0 or the backend's init error; success is
    // judged by IsDeviceOpen().
    int OpenDevice();
    bool IsDeviceOpen() const;
    // The transport the link opens devices through.
    const HidBackend& Backend() const { return *mBackend; }
    // True when the open device is known to be gone (removed, connection closed) although the
    // link has not been closed yet.
    bool IsDeviceGone() const;
    // Closes the device if open; with sayGoodbye first tells it that the tool lets it go.
    void CloseHIDDevice(bool sayGoodbye);
    // Reads one input report (at most timeoutMs) into `buffer` (65 bytes) and runs the parser
    // on it. 1 when a report with at least one byte was read, 0 otherwise.
    int ReadHIDData(uint8_t* buffer, unsigned timeoutMs);
    // Builds and writes one command report; never waits. True when the write succeeded.
    bool SendCtrlCommand(uint8_t cmd, uint8_t subcmd, uint8_t optype, const uint8_t* payload,
                         uint8_t len);

    // --- Queue -------------------------------------------------------------------------
    void EnableQueue();
    void DisableQueue();
    bool QueueEnabled() const { return mQueueEnabled.load(); }
    // Appends a deferred command. A command that writes the same setting as one still waiting
    // (proto::sameSetting) replaces that one in its place instead.
    void EnqueueCommand(PendingCommand cmd);
    // Waits until the queue is empty and the worker idle. False at the time limit.
    bool WaitQueueIdle(unsigned timeoutMs);

    // --- Windows, decoder, settings ----------------------------------------------------
    void SetWindow(LinkWindow which, std::weak_ptr<MessageTarget> target);
    // Posts to a registered window; dropped when none is registered or it is gone.
    void Post(LinkWindow which, WindowMessage msg);
    // The decoder of answers. Set before the device is opened; may be null (packets are then
    // only logged). Not owned; must outlive the link or be reset first.
    void SetDecoder(PacketDecoder* decoder);
    void SetOutputChannelCount(int n) { mOutputChannelCount = n; }
    void SetInputChannelCount(int n) { mInputChannelCount = n; }
    int OutputChannelCount() const { return mOutputChannelCount; }
    int InputChannelCount() const { return mInputChannelCount; }

    // Device identity from the last handshake (written by the decoder).
    int Model() const { return mModel; }
    void SetModel(int model) { mModel = model; }
    bool McuIsNormalMode() const { return mMcuIsNormalMode; }
    void SetMcuIsNormalMode(bool normal) { mMcuIsNormalMode = normal; }

    // Caps every wait for an answer at `capMs` (0: the documented waits). For diagnosis
    // (the command-line tool's --timeout) and tests.
    void SetWaitCap(unsigned capMs) { mWaitCapMs = capMs; }

    // Observes every command report written (after a successful write). Called on the
    // writing thread; for the command-line tool's trace and tests.
    using WriteObserver = std::function<void(const proto::OutputReport&)>;
    void SetWriteObserver(WriteObserver observer);

    // --- Request builders: class CMD_DSP --------------------------------------------------
    // Setters: `immediately` true sends now and waits for the answer (1 when it came in time,
    // 0 otherwise); false queues the command (1) or, while the queue is disabled, drops it (0).
    // Getters always send now: 1 when the answer came in time, 0 otherwise.
    // Range commands take one value per channel from first to last; a range that would not
    // fit the payload is refused (0, logged).
    int Source_Switch_Ctrl(uint8_t sourceCode, bool immediately);
    int Get_Source();
    int Main_Volume_Ctrl(float attenuation, bool immediately);
    int Get_Main_Volume();
    int Get_Subwoofer_Volume();
    int Mute_Ctrl(uint8_t mute, bool immediately);
    int Get_Mute();
    int Filter_Ctrl(uint8_t scene, uint8_t source, uint8_t channel, uint8_t filter, uint8_t type,
                    uint16_t freq, uint8_t slope, bool immediately);
    int Get_Filter(uint8_t scene, uint8_t source, uint8_t first, uint8_t last);
    int EQ_Ctrl(uint8_t scene, uint8_t source, uint8_t channel, uint8_t band, uint16_t freq,
                float q, float gain, bool immediately);
    int Get_EQ(uint8_t scene, uint8_t source, uint8_t channel, uint8_t firstBand, uint8_t lastBand);
    int Delay_Ctrl(uint8_t scene, uint8_t source, uint8_t first, uint8_t last, const float* delays,
                   bool immediately);
    int Get_Delay(uint8_t scene, uint8_t source, uint8_t first, uint8_t last);
    int Trim_Ctrl(uint8_t scene, uint8_t source, uint8_t first, uint8_t last,
                  const float* attenuations, bool immediately);
    int Get_Trim(uint8_t scene, uint8_t source, uint8_t first, uint8_t last);
    int Mute_Ch_Ctrl(uint8_t scene, uint8_t source, uint8_t first, uint8_t last,
                     const uint8_t* values, bool immediately);
    int Get_Mute_Ch(uint8_t scene, uint8_t source, uint8_t first, uint8_t last);
    int Phase_Ctrl(uint8_t scene, uint8_t source, uint8_t first, uint8_t last,
                   const uint8_t* values, bool immediately);
    int Get_Phase(uint8_t scene, uint8_t source, uint8_t first, uint8_t last);
    int Mix_Ch_Ctrl(uint8_t scene, uint8_t source, uint8_t first, uint8_t last,
                    const uint16_t* masks, bool immediately);
    int Get_Mix_Ch(uint8_t scene, uint8_t source, uint8_t first, uint8_t last);
    int CH_Type_Ctrl(uint8_t scene, uint8_t source, uint8_t first, uint8_t last,
                     const uint8_t* roles, bool immediately);
    int Get_CH_Type(uint8_t scene, uint8_t source, uint8_t first, uint8_t last);
    // `pairs` holds 2 * pairCount bytes: from, to, from, to ...
    int CH_Link_Ctrl(uint8_t scene, uint8_t link, uint8_t pairCount, const uint8_t* pairs,
                     bool immediately);
    int Get_CH_Link(uint8_t scene);
    int CH_Lock_Ctrl(uint8_t scene, uint8_t lock, bool immediately);
    int Get_CH_Lock(uint8_t scene);
    int PEQ_Reset_Ctrl(uint8_t scene, uint8_t source, uint8_t channelCount, const uint8_t* channels,
                       bool immediately);
    int PEQ_Bypass_Ctrl(uint8_t scene, uint8_t source, uint8_t first, uint8_t last,
                        const uint8_t* values, bool immediately);
    int Get_PEQ_Bypass(uint8_t scene, uint8_t source, uint8_t first, uint8_t last);
    int Input_Mix_Trim_Ctrl(uint8_t scene, uint8_t source, uint8_t input, uint8_t firstOut,
                            uint8_t lastOut, const int* trims, bool immediately);
    int Get_Input_Mix_CH_Trim(uint8_t scene, uint8_t source, uint8_t input, uint8_t firstOut,
                              uint8_t lastOut);
    int Get_Ch_Solo(uint8_t scene, uint8_t source, uint8_t first, uint8_t last);
    int Get_Speaker_Config();
    int Amp_Mute_Ctrl(uint8_t tMute, bool immediately);
    int Get_Amp_Mute();
    int Set_MemData(uint32_t address, uint32_t data, bool immediately);
    int Get_MemData(uint32_t address);
    int Cross_Source_Mix_Ctrl(uint8_t scene, uint8_t source, uint8_t ch, uint8_t viceSource,
                              uint8_t viceCh, uint8_t viceGain, bool immediately);
    int Get_Mix_Source2(uint8_t scene, uint8_t source, uint8_t ch);

    // --- Class CMD_FLASH: always sent now --------------------------------------------------
    int SaveScene(uint8_t scene, uint8_t immediatelyByte);
    int ReadScene(uint8_t fromScene, uint8_t toScene);
    int DeleteScene(uint8_t scene);
    // Sends 16 name bytes (the device's 8-bit code page).
    int SetSceneName(uint8_t scene, const uint8_t (&name)[16]);
    int Get_Scene_Name(uint8_t scene);
    int Get_Scene_ID();
    int Get_Scene_Valid();

    // --- Class CMD_MCU: always sent now -----------------------------------------------------
    int Hand_Connect();
    // Written without a wait: true when the write succeeded.
    bool PC_Connect(uint8_t take);
    int Factory_Default_Ctrl();

private:
    // The sending rule: now with a wait, queued, or dropped.
    int submit(uint8_t cmd, uint8_t sub, uint8_t op, std::vector<uint8_t> payload, bool immediately,
               unsigned waitMs);
    int rangeGet(const char* name, uint8_t sub, uint8_t scene, uint8_t source, uint8_t first,
                 uint8_t last);
    int byteRangeSet(const char* name, const char* field, uint8_t sub, uint8_t scene,
                     uint8_t source, uint8_t first, uint8_t last, const uint8_t* values,
                     bool immediately);
    // Send and wait for the answer to this class and subcommand, under the exchange lock.
    int exchange(uint8_t cmd, uint8_t sub, uint8_t op, std::span<const uint8_t> payload,
                 unsigned waitMs);
    // Reads reports until a packet of (cmd, sub) has been decoded or the limit passes.
    // Requires mExchangeMutex.
    int waitForAnswer(uint8_t cmd, uint8_t sub, unsigned waitMs);
    // ReadHIDData's body. Requires mExchangeMutex.
    int readReportLocked(uint8_t* buffer, unsigned timeoutMs);
    void drainRing();
    void packet_process(uint8_t length, uint8_t type, std::span<const uint8_t> body);
    std::shared_ptr<HidDevice> handle() const;
    unsigned capWait(unsigned waitMs) const;
    void McuCmdThread();
    void logPending(const PendingCommand& cmd) const;

    std::shared_ptr<HidBackend> mBackend;

    mutable std::mutex mWindowMutex;
    std::weak_ptr<MessageTarget> mMainWindow;
    std::weak_ptr<MessageTarget> mSceneWindow;
    std::weak_ptr<MessageTarget> mMemoryWindow;

    std::atomic<bool> workerRunning{true};
    std::atomic<bool> mQueueEnabled{false};
    std::atomic<int> mModel{-1};
    std::atomic<int> mOutputChannelCount{6};
    std::atomic<int> mInputChannelCount{4};
    std::atomic<bool> mMcuIsNormalMode{false};
    std::atomic<unsigned> mWaitCapMs{0};

    // Command queue (one consumer, the worker).
    std::mutex mQueueMutex;
    std::condition_variable mQueueCv;      // an item arrived, or the worker must stop
    std::condition_variable mQueueIdleCv;  // the queue emptied and the worker went idle
    std::deque<PendingCommand> mQueue;
    bool mWorkerBusy = false;

    // Receive side; guarded by mExchangeMutex.
    std::mutex mExchangeMutex;
    std::array<uint8_t, 1024> mRing{};
    uint32_t mRingWrite = 0;
    uint32_t mRingRead = 0;
    proto::PacketParser mParser;
    std::array<uint8_t, proto::kOutputReportSize> readBuffer{};
    struct Awaited {
        bool active = false;
        uint8_t cmd = 0;
        uint8_t sub = 0;
        bool arrived = false;
    } mAwaited;

    mutable std::mutex mHandleMutex;
    std::shared_ptr<HidDevice> mHidHandle;
    std::mutex mWriteMutex;  // held for the whole of one report write

    std::atomic<PacketDecoder*> mDecoder{nullptr};
    std::mutex mObserverMutex;
    WriteObserver mWriteObserver;

    std::thread mWorker;  // last: starts after every member above exists
};

}  // namespace norvane
