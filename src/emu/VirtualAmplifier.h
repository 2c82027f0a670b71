#pragma once
// The virtual amplifier: a device-side implementation of the whole command set, so that the
// tool, its command-line twin and every test can run without hardware. It receives command
// reports, decodes them with the protocol's codec, applies them to its settings (AmpState)
// with one handler per command (Handlers.cpp) and answers as the amplifier does: getters with
// OP_UPDATE, setters with OP_ACK ACK_READY, scene acknowledgements with the scene number after
// the status, the handshake with model and version; PC_Connect is not answered.
//
// Knobs make the bad days reproducible: latency per report, dropped and corrupted answers,
// split and merged reports, unsolicited reports, another model or version, loader mode, unplug,
// and per command: refused as not ready, or left unanswered, always or the first N times.
//
// Thread-safety: every member may be called from any thread.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "device/protocol/Frame.h"
#include "emu/AmpState.h"

namespace norvane::emu {

// One command as the amplifier received it.
using ReceivedCommand = proto::Request;

// One device-to-host packet.
using Packet = proto::Packet;

class VirtualAmplifier {
public:
    struct Identity {
        int model = kModelId;
        int masterVersion = 1;
        int slaveVersion = 45;
        bool loader = false;
    };

    VirtualAmplifier();
    explicit VirtualAmplifier(Identity identity);

    // --- The host side (used by the virtual transport) ------------------------------------
    // Takes one output report: the report id then 64 bytes (a shorter report is zero-padded).
    // Frames that are not well formed are ignored, as the device ignores them.
    void receiveReport(std::span<const uint8_t> report);
    // Waits up to `timeoutMs` for the next input report that is due. 64 on success, 0 on
    // timeout, -1 when the device is unplugged or `generation` is no longer current (the
    // device was unplugged since it was opened) or `cancelled` returns true.
    int takeReport(uint8_t* out64, int timeoutMs, uint64_t generation,
                   const std::function<bool()>& cancelled);
    // Wakes every waiting takeReport so it can check its cancel condition.
    void wakeReaders();
    // Drops every report not yet taken, those still held back by the latency included. A
    // fresh open starts this way, as each open of a hidraw node gets a report queue of its own.
    void discardReports();
    // The generation of the current plug-in; 0 while unplugged.
    uint64_t generation() const;

    // --- Knobs ----------------------------------------------------------------------------
    void setLatency(std::chrono::milliseconds perReport);
    void setIdentity(Identity identity);
    Identity identity() const;
    void setAnswerPcConnect(bool answer);
    // The next `count` answers are not sent.
    void dropNextAnswers(int count = 1);
    // The next answer goes out with a wrong checksum.
    void corruptNextAnswer();
    // The next answer is split across two reports (cut after `firstPart` bytes).
    void splitNextAnswer(int firstPart = 5);
    // `packet` travels in the same report as the next answer, before it.
    void sendWithNextAnswer(Packet packet);
    // Sends `packet` now, in a report of its own.
    void sendUnsolicited(Packet packet);
    // The amplifier's own volume knob turned to `level` dB: reports the main volume.
    void turnVolumeKnob(int level);
    // The DSP status report (on_off 0: the DSP went off).
    void reportDspStatus(uint8_t onOff);
    // Per command: refuse it (OP_ACK ACK_NOT_READY, nothing changed), or leave it unanswered
    // (neither acted on nor answered, as if it was lost on the way), the first `times` times it
    // arrives or, with kAlways, every time. A command is named by class and subcommand (every
    // operation of it) or by its builder name ("Trim_Ctrl", "Get_Delay": that one command);
    // the named forms return false for a name that is no command. Knobs set earlier for the
    // same command are looked at first.
    static constexpr int kAlways = -1;
    void refuseCommand(uint8_t cls, uint8_t sub, int times = kAlways);
    bool refuseCommand(std::string_view name, int times = kAlways);
    void leaveUnanswered(uint8_t cls, uint8_t sub, int times = kAlways);
    bool leaveUnanswered(std::string_view name, int times = kAlways);
    void clearCommandFaults();
    void unplug();
    void plug();
    bool plugged() const;
    // Called with true on plug-in and false on removal, from the thread that changed it.
    void setPlugListener(std::function<void(bool)> listener);

    // --- Inspection -----------------------------------------------------------------------
    // Whether received commands are kept for received() (on by default). A long-running
    // server that nobody inspects turns it off, so its memory does not grow with each command.
    void setRecording(bool on);
    std::vector<ReceivedCommand> received() const;
    void clearReceived();
    AmpState state() const;
    void setState(const AmpState& state);
    // Runs `edit` on the settings under the amplifier's lock.
    void editState(const std::function<void(AmpState&)>& edit);

private:
    enum class Fault { Refuse, Unanswered };
    struct CommandFault {
        uint8_t cls = 0, sub = 0;
        std::optional<uint8_t> op;  // none: every operation
        Fault fault = Fault::Refuse;
        int remaining = kAlways;
    };

    // Applies a command and collects its answers. Requires mMutex.
    void handle(const ReceivedCommand& cmd, std::vector<Packet>& answers);
    // The fault knob that takes this command, used up by one. Requires mMutex.
    std::optional<Fault> faultFor(const ReceivedCommand& cmd);
    void addFault(CommandFault fault);
    bool addFault(std::string_view name, Fault fault, int times);
    // Packs packets into reports and queues them for delivery. Requires mMutex.
    void deliver(std::vector<Packet> packets, bool asAnswers);
    void queueReport(const std::vector<uint8_t>& bytes);

    mutable std::mutex mMutex;
    std::condition_variable mCv;
    AmpState mState;
    Identity mIdentity;
    std::vector<ReceivedCommand> mReceived;
    bool mRecording = true;

    struct Due {
        std::chrono::steady_clock::time_point at;
        proto::InputReport report;
    };
    std::deque<Due> mInbox;
    std::chrono::steady_clock::time_point mLastDue{};
    std::chrono::milliseconds mLatency{0};

    bool mAnswerPcConnect = false;
    int mDropAnswers = 0;
    bool mCorruptNext = false;
    int mSplitNext = 0;
    std::vector<Packet> mWithNextAnswer;
    std::vector<CommandFault> mFaults;

    uint64_t mGeneration = 1;
    uint64_t mNextGeneration = 2;
    std::function<void(bool)> mPlugListener;
};

}  // namespace norvane::emu
