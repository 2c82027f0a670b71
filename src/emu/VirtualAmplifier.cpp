/*
 * Runs the amplifier's host-facing side. receiveReport unframes a command and, under mMutex,
 * passes it to handle, where fault knobs, then loader mode, then the command's handler decide the
 * answers. deliver applies the answer knobs (drop, ride-along packets, corruption, split), and
 * queueReport gives each report a due time chained after the previous one, so takeReport hands
 * reports out in order once they are due. mGeneration is 0 while unplugged and gets a new value on
 * each plug, so a reader holding an older one gets -1.
 */
#include "emu/VirtualAmplifier.h"

#include <algorithm>

#include "emu/Handlers.h"

namespace norvane::emu {

using namespace proto;
using Clock = std::chrono::steady_clock;

VirtualAmplifier::VirtualAmplifier() : VirtualAmplifier(Identity{}) {}

VirtualAmplifier::VirtualAmplifier(Identity identity)
    : mState(factoryState()), mIdentity(identity) {}

void VirtualAmplifier::receiveReport(std::span<const uint8_t> report) {
    const std::optional<ReceivedCommand> cmd = unframe(report);
    if (!cmd) return;  // not a well-formed frame: ignored, as the device ignores it
    std::lock_guard lock(mMutex);
    // Unplugged: the command is neither recorded nor answered.
    if (mGeneration == 0) return;
    if (mRecording) mReceived.push_back(*cmd);
    std::vector<Packet> answers;
    handle(*cmd, answers);
    if (!answers.empty()) deliver(std::move(answers), true);
}

void VirtualAmplifier::handle(const ReceivedCommand& cmd, std::vector<Packet>& answers) {
    // Faults come first, even before loader mode. Refuse answers not-ready and Unanswered answers
    // nothing; in both cases no handler runs, so the settings stay unchanged.
    if (const std::optional<Fault> fault = faultFor(cmd)) {
        if (*fault == Fault::Refuse) answers.push_back(notReady(cmd));
        return;
    }
    if (mIdentity.loader) {
        // The loader knows only the handshake.
        if (cmd.cls == CMD_MCU && cmd.sub == mcu::HANDSHAKE) {
            answers.push_back({CMD_MCU, mcu::HANDSHAKE, OP_UPDATE, {kLoaderMark, 0, 0, 0}});
        }
        return;
    }
    const CommandRow* command = commandOf(cmd);
    const Handler handler = command ? handlerFor(command->id) : nullptr;
    if (!handler) return answerUnknown(cmd, answers);
    // Handlers reach the settings, the identity and the PC_Connect knob only through this Device,
    // and they run with mMutex held.
    Device device{mState, mIdentity, mAnswerPcConnect};
    handler(device, cmd, answers);
}

std::optional<VirtualAmplifier::Fault> VirtualAmplifier::faultFor(const ReceivedCommand& cmd) {
    // Knobs are tried in the order they were added, and the first matching one that is not used up
    // wins; a knob without an op matches every operation. With times 2, remaining goes 2→1 and
    // then 1→0 over two faulted arrivals, and the third arrival skips the knob. kAlways (-1) is
    // never decremented.
    for (CommandFault& f : mFaults) {
        if (f.cls != cmd.cls || f.sub != cmd.sub || (f.op && *f.op != cmd.op)) continue;
        if (f.remaining == 0) continue;  // used up
        if (f.remaining > 0) --f.remaining;
        return f.fault;
    }
    return std::nullopt;
}

void VirtualAmplifier::addFault(CommandFault fault) {
    std::lock_guard lock(mMutex);
    mFaults.push_back(fault);
}

bool VirtualAmplifier::addFault(std::string_view name, Fault fault, int times) {
    const CommandRow* r = findCommand(name);
    if (!r) return false;
    // The row's own op goes into the knob, so a knob set by name takes only that one operation.
    addFault(CommandFault{r->cls, r->sub, r->op, fault, times});
    return true;
}

void VirtualAmplifier::refuseCommand(uint8_t cls, uint8_t sub, int times) {
    addFault(CommandFault{cls, sub, std::nullopt, Fault::Refuse, times});
}

bool VirtualAmplifier::refuseCommand(std::string_view name, int times) {
    return addFault(name, Fault::Refuse, times);
}

void VirtualAmplifier::leaveUnanswered(uint8_t cls, uint8_t sub, int times) {
    addFault(CommandFault{cls, sub, std::nullopt, Fault::Unanswered, times});
}

bool VirtualAmplifier::leaveUnanswered(std::string_view name, int times) {
    return addFault(name, Fault::Unanswered, times);
}

void VirtualAmplifier::clearCommandFaults() {
    std::lock_guard lock(mMutex);
    mFaults.clear();
}

void VirtualAmplifier::deliver(std::vector<Packet> packets, bool asAnswers) {
    // One call carries one command's answers, so a drop swallows all of them for one count. The
    // ride-along, corrupt and split knobs stay pending for the next answer that is sent.
    if (asAnswers && mDropAnswers > 0) {
        --mDropAnswers;
        return;
    }
    std::vector<std::vector<uint8_t>> encoded;
    bool merge = false;
    if (asAnswers && !mWithNextAnswer.empty()) {
        merge = true;
        packets.insert(packets.begin(), mWithNextAnswer.begin(), mWithNextAnswer.end());
    }
    // This is the index of the command's first own answer after the prepended packets (one
    // ride-along makes it 1). For unsolicited packets it equals packets.size(), so they are never
    // corrupted.
    const size_t firstAnswer = asAnswers ? mWithNextAnswer.size() : packets.size();
    if (asAnswers) mWithNextAnswer.clear();
    for (size_t i = 0; i < packets.size(); ++i) {
        InputReport buf{};
        const auto bytes = encodePacket(packets[i], buf);
        encoded.emplace_back(bytes.begin(), bytes.end());
        if (i == firstAnswer && mCorruptNext) {
            encoded.back().back() ^= 0x5A;
            mCorruptNext = false;
        }
    }

    std::vector<std::vector<uint8_t>> reports;
    for (auto& e : encoded) {
        // Packets are packed together only when ride-along packets were prepended: each is
        // appended to the previous report while the total fits kInputReportSize. Otherwise every
        // packet gets its own report.
        if (merge && !reports.empty() && reports.back().size() + e.size() <= kInputReportSize) {
            reports.back().insert(reports.back().end(), e.begin(), e.end());
        } else {
            reports.push_back(std::move(e));
        }
    }
    if (asAnswers && mSplitNext > 0 && !reports.empty()) {
        // Reports are always 64 bytes, so a packet that spans two of them fills the end of
        // the first: zero padding, then the packet's first bytes up to the report boundary.
        std::vector<uint8_t>& first = reports.front();
        // The cut is at least 1 and at most one byte short of the report, so both parts hold
        // bytes. With a 12-byte report and cut 5, the first report becomes 59 zeros then bytes
        // 0..4, and bytes 5..11 follow as a second report.
        const size_t cut = std::min<size_t>(static_cast<size_t>(mSplitNext), first.size() - 1);
        std::vector<uint8_t> rest(first.begin() + static_cast<long>(cut), first.end());
        std::vector<uint8_t> head(kInputReportSize - cut, 0);
        head.insert(head.end(), first.begin(), first.begin() + static_cast<long>(cut));
        first = std::move(head);
        reports.insert(reports.begin() + 1, std::move(rest));
        mSplitNext = 0;
    }
    for (const auto& r : reports) queueReport(r);
}

void VirtualAmplifier::queueReport(const std::vector<uint8_t>& bytes) {
    Due d;
    d.report.fill(0);
    std::copy_n(bytes.begin(), std::min(bytes.size(), d.report.size()), d.report.begin());
    // Each report is due mLatency after the later of now and the previous due time. With 10 ms of
    // latency, three reports queued together come out at +10, +20 and +30 ms.
    d.at = std::max(Clock::now(), mLastDue) + mLatency;
    mLastDue = d.at;
    mInbox.push_back(d);
    mCv.notify_all();
}

int VirtualAmplifier::takeReport(uint8_t* out64, int timeoutMs, uint64_t generation,
                                 const std::function<bool()>& cancelled) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    std::unique_lock lock(mMutex);
    for (;;) {
        // This is checked again after every wake, so an unplug, a replug under a new generation,
        // or a cancel followed by wakeReaders ends the wait with -1.
        if (mGeneration == 0 || mGeneration != generation || (cancelled && cancelled())) {
            return -1;
        }
        const auto now = Clock::now();
        if (!mInbox.empty() && mInbox.front().at <= now) {
            std::copy(mInbox.front().report.begin(), mInbox.front().report.end(), out64);
            mInbox.pop_front();
            return static_cast<int>(kInputReportSize);
        }
        if (now >= deadline) return 0;
        auto until = deadline;
        if (!mInbox.empty()) until = std::min(until, mInbox.front().at);
        // Sleeps until the deadline or the front report's due time, whichever comes first;
        // spurious wakes just loop.
        mCv.wait_until(lock, until);
    }
}

void VirtualAmplifier::wakeReaders() {
    std::lock_guard lock(mMutex);
    mCv.notify_all();
}

void VirtualAmplifier::discardReports() {
    std::lock_guard lock(mMutex);
    mInbox.clear();
    // Resetting mLastDue makes the next report's latency count from now, not from the discarded
    // reports.
    mLastDue = {};
}

uint64_t VirtualAmplifier::generation() const {
    std::lock_guard lock(mMutex);
    return mGeneration;
}

void VirtualAmplifier::setLatency(std::chrono::milliseconds perReport) {
    std::lock_guard lock(mMutex);
    mLatency = perReport;
}

void VirtualAmplifier::setIdentity(Identity identity) {
    std::lock_guard lock(mMutex);
    mIdentity = identity;
}

VirtualAmplifier::Identity VirtualAmplifier::identity() const {
    std::lock_guard lock(mMutex);
    return mIdentity;
}

void VirtualAmplifier::setAnswerPcConnect(bool answer) {
    std::lock_guard lock(mMutex);
    mAnswerPcConnect = answer;
}

void VirtualAmplifier::dropNextAnswers(int count) {
    std::lock_guard lock(mMutex);
    mDropAnswers = count;
}

void VirtualAmplifier::corruptNextAnswer() {
    std::lock_guard lock(mMutex);
    mCorruptNext = true;
}

void VirtualAmplifier::splitNextAnswer(int firstPart) {
    std::lock_guard lock(mMutex);
    mSplitNext = std::max(firstPart, 1);
}

void VirtualAmplifier::sendWithNextAnswer(Packet packet) {
    std::lock_guard lock(mMutex);
    mWithNextAnswer.push_back(std::move(packet));
}

void VirtualAmplifier::sendUnsolicited(Packet packet) {
    std::lock_guard lock(mMutex);
    if (mGeneration == 0) return;
    deliver({std::move(packet)}, false);
}

void VirtualAmplifier::turnVolumeKnob(int level) {
    {
        std::lock_guard lock(mMutex);
        // The level is clamped to -60..6 dB for both the state and the report, so -80 is stored as
        // -60 and sent as the byte 0xC4.
        mState.mainLevel = static_cast<int8_t>(std::clamp(level, -60, 6));
    }
    // Called after the lock is released, because sendUnsolicited takes mMutex itself. While
    // unplugged it sends nothing, but the stored level has already changed.
    sendUnsolicited({CMD_DSP,
                     dsp::MAIN_VOLUME,
                     OP_UPDATE,
                     {static_cast<uint8_t>(static_cast<int8_t>(std::clamp(level, -60, 6)))}});
}

void VirtualAmplifier::reportDspStatus(uint8_t onOff) {
    sendUnsolicited({CMD_DSP, dsp::DSP_STATUS, OP_UPDATE, {onOff}});
}

void VirtualAmplifier::unplug() {
    std::function<void(bool)> listener;
    {
        std::lock_guard lock(mMutex);
        if (mGeneration == 0) return;
        // Generation 0 plus the notify makes every waiting takeReport return -1.
        mGeneration = 0;
        mInbox.clear();
        mLastDue = {};
        mCv.notify_all();
        listener = mPlugListener;
    }
    // The listener is copied under the lock and called after the lock is released, so it may call
    // back into the amplifier.
    if (listener) listener(false);
}

void VirtualAmplifier::plug() {
    std::function<void(bool)> listener;
    {
        std::lock_guard lock(mMutex);
        if (mGeneration != 0) return;
        // Each plug takes a generation that was never used before, so a device opened before the
        // unplug stays gone.
        mGeneration = mNextGeneration++;
        listener = mPlugListener;
    }
    if (listener) listener(true);
}

bool VirtualAmplifier::plugged() const {
    return generation() != 0;
}

void VirtualAmplifier::setPlugListener(std::function<void(bool)> listener) {
    std::lock_guard lock(mMutex);
    mPlugListener = std::move(listener);
}

void VirtualAmplifier::setRecording(bool on) {
    std::lock_guard lock(mMutex);
    mRecording = on;
}

std::vector<ReceivedCommand> VirtualAmplifier::received() const {
    std::lock_guard lock(mMutex);
    return mReceived;
}

void VirtualAmplifier::clearReceived() {
    std::lock_guard lock(mMutex);
    mReceived.clear();
}

AmpState VirtualAmplifier::state() const {
    std::lock_guard lock(mMutex);
    return mState;
}

void VirtualAmplifier::setState(const AmpState& state) {
    std::lock_guard lock(mMutex);
    mState = state;
}

void VirtualAmplifier::editState(const std::function<void(AmpState&)>& edit) {
    std::lock_guard lock(mMutex);
    // edit runs with mMutex held, so it must not call this amplifier's other members, which take
    // the same lock.
    edit(mState);
}

}  // namespace norvane::emu
