#pragma once
// DeviceLink: the one object that owns the connection to the amplifier. It opens and closes
// the device, writes command reports, reads input reports through the receive parser, runs the
// command worker that drains the queue of deferred commands, and offers one request builder
// per device command (DspCommands.cpp, SystemCommands.cpp). The bytes of every command and
// answer are the codec's (device/protocol/Commands.h); the link sends, queues and waits.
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
//  - mFailureMutex guards the failure handler and is held while it runs.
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

#include "core/HidBackend.h"
#include "core/MessageTarget.h"
#include "device/PacketDecoder.h"
#include "device/protocol/Commands.h"
#include "device/protocol/Frame.h"
#include "device/protocol/PacketParser.h"

namespace norvane {

// An item of the command queue: a request, with its payload.
using PendingCommand = proto::Request;

// What became of a command.
enum class LinkResult {
    Acknowledged,  // answered: OP_UPDATE, or OP_ACK with ACK_READY
    Refused,       // answered OP_ACK ACK_NOT_READY: the device was not ready for it
    NoAnswer,      // sent, or its write failed, and no answer came within the wait
    Queued,        // a deferred command waits in the queue
    Dropped,       // not sent: the queue is disabled, or the codec refused the command (a
                   // field outside its range, a range too long for its payload)
};
const char* toString(LinkResult result);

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
    // (proto::sameSetting) replaces that one in its place instead, unless a command that is
    // never merged (an action: a reset, a scene) waits after it.
    void EnqueueCommand(PendingCommand cmd);
    // Waits until the queue is empty and the worker idle. False at the time limit.
    bool WaitQueueIdle(unsigned timeoutMs);

    // --- Decoder, settings ---------------------------------------------------------------
    // Where every valid packet goes (the owner's sink of device events, which decodes and
    // posts). Set before the device is opened; may be null (packets are then only logged).
    // Not owned; must outlive the link or be reset first.
    void SetDecoder(PacketDecoder* decoder);
    void SetOutputChannelCount(int n) { mOutputChannelCount = n; }
    void SetInputChannelCount(int n) { mInputChannelCount = n; }
    int OutputChannelCount() const { return mOutputChannelCount; }
    int InputChannelCount() const { return mInputChannelCount; }

    // Device identity from the last handshake: Hand_Connect sets it from the answer, before
    // the decoder sees that answer. Model() stays -1 until a normal handshake arrives; a
    // loader's handshake clears McuIsNormalMode() and leaves the model as it was.
    int Model() const { return mModel; }
    bool McuIsNormalMode() const { return mMcuIsNormalMode; }
    // What the codec needs to know about the amplifier: its output and input channel counts.
    proto::Context CodecContext() const;

    // Told when a deferred command finally failed: the worker sends a command that was refused
    // or went unanswered once more, and when that fails too it calls the handler with the
    // request and the second result (LinkResult::Refused or LinkResult::NoAnswer), so that the
    // owner can read the value back (proto::readBackFor) and tell the user. Called on the
    // worker thread holding only mFailureMutex (no exchange, queue or write lock): it may call
    // immediate builders (the queue waits meanwhile), but must not call
    // SetCommandFailureHandler. Once this setter returns, the previous handler is neither
    // running nor called again. Not called for commands still queued while the link is
    // destroyed.
    using CommandFailureHandler = std::function<void(const proto::Request&, LinkResult)>;
    void SetCommandFailureHandler(CommandFailureHandler handler);

    // Caps every wait for an answer at `capMs` (0: the documented waits). For diagnosis
    // (the command-line tool's --timeout) and tests.
    void SetWaitCap(unsigned capMs) { mWaitCapMs = capMs; }

    // Observes every command report written (after a successful write). Called on the
    // writing thread; for the command-line tool's trace and tests.
    using WriteObserver = std::function<void(const proto::OutputReport&)>;
    void SetWriteObserver(WriteObserver observer);

    // --- Request builders: class CMD_DSP --------------------------------------------------
    // Setters: `immediately` true sends now and waits for the answer (Acknowledged, Refused or
    // NoAnswer); false queues the command (Queued) or, while the queue is disabled, drops it
    // (Dropped). Getters always send now. Each value saturates at its field's range; a command
    // naming something outside its range (scene, channel, role, source code ...) or a range
    // that would not fit the payload is refused before sending (Dropped, logged).
    LinkResult Source_Switch_Ctrl(uint8_t sourceCode, bool immediately);
    LinkResult Get_Source();
    LinkResult Main_Volume_Ctrl(float attenuation, bool immediately);
    LinkResult Get_Main_Volume();
    LinkResult Get_Subwoofer_Volume();
    LinkResult Mute_Ctrl(uint8_t mute, bool immediately);
    LinkResult Get_Mute();
    LinkResult Filter_Ctrl(uint8_t scene, uint8_t source, uint8_t channel, uint8_t filter,
                           uint8_t type, uint16_t freq, uint8_t slope, bool immediately);
    LinkResult Get_Filter(uint8_t scene, uint8_t source, uint8_t first, uint8_t last);
    LinkResult EQ_Ctrl(uint8_t scene, uint8_t source, uint8_t channel, uint8_t band, uint16_t freq,
                       float q, float gain, bool immediately);
    LinkResult Get_EQ(uint8_t scene, uint8_t source, uint8_t channel, uint8_t firstBand,
                      uint8_t lastBand);
    LinkResult Delay_Ctrl(uint8_t scene, uint8_t source, uint8_t first, uint8_t last,
                          const float* delays, bool immediately);
    LinkResult Get_Delay(uint8_t scene, uint8_t source, uint8_t first, uint8_t last);
    LinkResult Trim_Ctrl(uint8_t scene, uint8_t source, uint8_t first, uint8_t last,
                         const float* attenuations, bool immediately);
    LinkResult Get_Trim(uint8_t scene, uint8_t source, uint8_t first, uint8_t last);
    LinkResult Mute_Ch_Ctrl(uint8_t scene, uint8_t source, uint8_t first, uint8_t last,
                            const uint8_t* values, bool immediately);
    LinkResult Get_Mute_Ch(uint8_t scene, uint8_t source, uint8_t first, uint8_t last);
    LinkResult Phase_Ctrl(uint8_t scene, uint8_t source, uint8_t first, uint8_t last,
                          const uint8_t* values, bool immediately);
    LinkResult Get_Phase(uint8_t scene, uint8_t source, uint8_t first, uint8_t last);
    LinkResult Mix_Ch_Ctrl(uint8_t scene, uint8_t source, uint8_t first, uint8_t last,
                           const uint16_t* masks, bool immediately);
    LinkResult Get_Mix_Ch(uint8_t scene, uint8_t source, uint8_t first, uint8_t last);
    LinkResult CH_Type_Ctrl(uint8_t scene, uint8_t source, uint8_t first, uint8_t last,
                            const uint8_t* roles, bool immediately);
    LinkResult Get_CH_Type(uint8_t scene, uint8_t source, uint8_t first, uint8_t last);
    // `pairs` holds 2 * pairCount bytes: from, to, from, to ...
    LinkResult CH_Link_Ctrl(uint8_t scene, uint8_t link, uint8_t pairCount, const uint8_t* pairs,
                            bool immediately);
    LinkResult Get_CH_Link(uint8_t scene);
    LinkResult CH_Lock_Ctrl(uint8_t scene, uint8_t lock, bool immediately);
    LinkResult Get_CH_Lock(uint8_t scene);
    LinkResult PEQ_Reset_Ctrl(uint8_t scene, uint8_t source, uint8_t channelCount,
                              const uint8_t* channels, bool immediately);
    LinkResult PEQ_Bypass_Ctrl(uint8_t scene, uint8_t source, uint8_t first, uint8_t last,
                               const uint8_t* values, bool immediately);
    LinkResult Get_PEQ_Bypass(uint8_t scene, uint8_t source, uint8_t first, uint8_t last);
    LinkResult Input_Mix_Trim_Ctrl(uint8_t scene, uint8_t source, uint8_t input, uint8_t firstOut,
                                   uint8_t lastOut, const int* trims, bool immediately);
    LinkResult Get_Input_Mix_CH_Trim(uint8_t scene, uint8_t source, uint8_t input, uint8_t firstOut,
                                     uint8_t lastOut);
    LinkResult Get_Ch_Solo(uint8_t scene, uint8_t source, uint8_t first, uint8_t last);
    LinkResult Get_Speaker_Config();
    LinkResult Amp_Mute_Ctrl(uint8_t tMute, bool immediately);
    LinkResult Get_Amp_Mute();
    LinkResult Set_MemData(uint32_t address, uint32_t data, bool immediately);
    LinkResult Get_MemData(uint32_t address);
    LinkResult Cross_Source_Mix_Ctrl(uint8_t scene, uint8_t source, uint8_t ch, uint8_t viceSource,
                                     uint8_t viceCh, uint8_t viceGain, bool immediately);
    LinkResult Get_Mix_Source2(uint8_t scene, uint8_t source, uint8_t ch);

    // --- Class CMD_FLASH: always sent now --------------------------------------------------
    LinkResult SaveScene(uint8_t scene, uint8_t immediatelyByte);
    LinkResult ReadScene(uint8_t fromScene, uint8_t toScene);
    LinkResult DeleteScene(uint8_t scene);
    // Sends 16 name bytes (the device's 8-bit code page).
    LinkResult SetSceneName(uint8_t scene, const uint8_t (&name)[16]);
    LinkResult Get_Scene_Name(uint8_t scene);
    LinkResult Get_Scene_ID();
    LinkResult Get_Scene_Valid();

    // --- Class CMD_MCU: always sent now -----------------------------------------------------
    // Also sets the link's identity (Model, McuIsNormalMode) from the answer.
    LinkResult Hand_Connect();
    // Written without a wait (no exchange): true when the write succeeded.
    bool PC_Connect(uint8_t take);
    LinkResult Factory_Default_Ctrl();

    // --- A request as it stands ---------------------------------------------------------
    // Sends `request` now and waits for its answer as its command's row says: the getter that
    // reads back a setter the device did not take (proto::readBackFor). Dropped, unsent, for a
    // request that is no command the codec knows or one written without a wait.
    LinkResult sendAndWait(const proto::Request& request);

private:
    // Runs on the reading thread when the packet that answers the awaited request arrived,
    // before the decoder sees it.
    using AnswerHook = std::function<void(const proto::Packet&)>;

    // The sending rule for setters: now with a wait, queued, or dropped.
    LinkResult submit(proto::Command command, proto::Encoded encoded, bool immediately);
    // Sends now and waits for the answer.
    LinkResult query(proto::Command command, proto::Encoded encoded, const AnswerHook& hook = {});
    // True when the codec refused the command (logged).
    bool refusedByCodec(proto::Command command, const proto::Encoded& encoded) const;
    LinkResult rangeGet(proto::Command command, uint8_t scene, uint8_t source, uint8_t first,
                        uint8_t last);
    // Send and wait for the answer to `request`, under the exchange lock.
    LinkResult exchange(const proto::Request& request, unsigned waitMs,
                        const AnswerHook& hook = {});
    // Reads reports until a packet answers `request` or the limit passes. Requires
    // mExchangeMutex.
    LinkResult waitForAnswer(const proto::Request& request, unsigned waitMs,
                             const AnswerHook& hook);
    // ReadHIDData's body. Requires mExchangeMutex.
    int readReportLocked(uint8_t* buffer, unsigned timeoutMs);
    void drainRing();
    void packet_process(uint8_t length, uint8_t type, std::span<const uint8_t> body);
    void adoptIdentity(const proto::Packet& handshake);
    std::shared_ptr<HidDevice> handle() const;
    unsigned capWait(unsigned waitMs) const;
    void McuCmdThread();
    // Sends a deferred command; one more time when it was refused or unanswered, and tells
    // the failure handler when that fails too.
    void runDeferred(const PendingCommand& item);
    void logPending(const PendingCommand& cmd) const;

    std::shared_ptr<HidBackend> mBackend;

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
        const proto::Request* request = nullptr;  // null: no wait in progress
        const AnswerHook* hook = nullptr;
        proto::Verdict verdict = proto::Verdict::NoMatch;
    } mAwaited;

    mutable std::mutex mHandleMutex;
    std::shared_ptr<HidDevice> mHidHandle;
    std::mutex mWriteMutex;  // held for the whole of one report write

    std::atomic<PacketDecoder*> mDecoder{nullptr};
    std::mutex mObserverMutex;
    WriteObserver mWriteObserver;
    // Held while the failure handler runs, so that replacing it waits for a call in progress.
    std::mutex mFailureMutex;
    CommandFailureHandler mFailureHandler;

    std::thread mWorker;  // last: starts after every member above exists
};

}  // namespace norvane
