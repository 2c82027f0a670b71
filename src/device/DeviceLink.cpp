/*
 * Implements the link. Opening reads and logs the device strings before it publishes a shared
 * handle. Writes frame a request under the write lock, and reads feed a byte ring that the packet
 * parser drains. An exchange holds the exchange lock across one write and the reads that follow,
 * and packet_process judges each packet against the awaited request before the decoder sees it.
 * Deferred setters pass through a queue that merges newer values of one setting. The worker thread
 * started in the constructor sends them and tries a refused or unanswered one once more; the
 * destructor stops it, cancels any read and joins.
 */
#include "device/DeviceLink.h"

#include <algorithm>
#include <chrono>

#include "app/Log.h"
#include "device/protocol/Answers.h"
#include "device/protocol/SettingKey.h"

namespace norvane {

using namespace proto;
using Clock = std::chrono::steady_clock;

namespace {

// Whole milliseconds on the steady clock since start, truncated by duration_cast.
long msSince(Clock::time_point start) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// Pause between retries of a failed read, so that a device that keeps failing does not spin
// the CPU for the whole time limit.
constexpr unsigned kReadRetryPauseMs = 10;

}  // namespace

DeviceLink::DeviceLink(std::shared_ptr<HidBackend> backend) : mBackend(std::move(backend)) {
    // The worker runs until the destructor clears workerRunning; it relies on mWorker being the
    // last member, so everything it touches already exists.
    mWorker = std::thread([this] { McuCmdThread(); });
}

DeviceLink::~DeviceLink() {
    {
        std::lock_guard lock(mQueueMutex);
        // Cleared under the queue lock so the worker cannot test its predicate and then miss the
        // notification below.
        workerRunning = false;
    }
    mQueueCv.notify_all();
    // Ends a wait in progress at once; the worker then frees what is left in the queue.
    CloseHIDDevice(false);
    // Joined last: a worker inside an exchange sees its read end with -1 after the cancel above,
    // finds the handle changed and returns.
    if (mWorker.joinable()) mWorker.join();
}

// ---------------------------------------------------------------------------------------
// Opening and closing

int DeviceLink::OpenDevice() {
    // Only a failed init returns its code; every other outcome returns 0, so the caller checks
    // IsDeviceOpen for success.
    const int rc = mBackend->init();
    if (rc != 0) return rc;

    std::unique_ptr<HidDevice> dev = mBackend->openFirst(kVendorId, kProductId);
    if (!dev) {
        DebugLogA("unable to open device\n");
        return 0;
    }

    struct StringRead {
        HidString which;
        const char* failure;
        const wchar_t* format;
    };
    // Each of the four strings is read and logged; for the serial number the format also prints
    // the code of its first character, or 0 when it is empty.
    static const StringRead kStrings[] = {
        {HidString::Manufacturer, "Unable to read manufacturer string\n",
         L"Manufacturer String: %ls\n"},
        {HidString::Product, "Unable to read product string\n", L"Product String: %ls\n"},
        {HidString::SerialNumber, "Unable to read serial number string\n",
         L"Serial Number String: (%d) %ls"},
        {HidString::Indexed1, "Unable to read indexed string 1\n", L"Indexed String 1: %ls\n"},
    };
    int failures = 0;
    for (const StringRead& s : kStrings) {
        std::wstring text;
        if (!dev->readString(s.which, text)) {
            DebugLogA("%s", s.failure);
            ++failures;
            continue;
        }
        if (s.which == HidString::SerialNumber) {
            DebugLog(s.format, text.empty() ? 0 : static_cast<int>(text[0]), text.c_str());
        } else {
            DebugLog(s.format, text.c_str());
        }
    }
    // Up to two failed string reads still keep the device; three or four drop it.
    if (failures >= 3) {
        DebugLogA("read HID info error, unable open device correctly\n");
        return 0;  // dev closes as it goes out of scope
    }
    // The result of setNonBlocking is ignored; it is set before the handle is published, so no
    // other thread uses the device in the old mode.
    dev->setNonBlocking(true);
    std::lock_guard lock(mHandleMutex);
    // Held as a shared_ptr so readers and writers can keep a counted copy while CloseHIDDevice
    // clears this one.
    mHidHandle = std::shared_ptr<HidDevice>(std::move(dev));
    return 0;
}

bool DeviceLink::IsDeviceOpen() const {
    return handle() != nullptr;
}

bool DeviceLink::IsDeviceGone() const {
    const std::shared_ptr<HidDevice> dev = handle();
    return dev && dev->gone();
}

std::shared_ptr<HidDevice> DeviceLink::handle() const {
    std::lock_guard lock(mHandleMutex);
    return mHidHandle;
}

void DeviceLink::CloseHIDDevice(bool sayGoodbye) {
    if (!IsDeviceOpen()) return;
    // The goodbye is sent while the handle is still set, before it is taken away below.
    if (sayGoodbye) PC_Connect(0);
    std::shared_ptr<HidDevice> dev;
    {
        std::lock_guard lock(mHandleMutex);
        dev = std::move(mHidHandle);
        mHidHandle.reset();
    }
    // Another thread may have closed the device between the check above and this lock; then there
    // is nothing left to cancel.
    if (!dev) return;
    // A thread waiting on the device ends its read now; the device itself is closed when the
    // last user lets go of it.
    dev->cancel();
    DebugLogA("CloseHIDDevice!\n");
}

// ---------------------------------------------------------------------------------------
// Writing

bool DeviceLink::SendCtrlCommand(uint8_t cmd, uint8_t subcmd, uint8_t optype,
                                 const uint8_t* payload, uint8_t len) {
    if (!IsDeviceOpen()) return false;
    // A payload longer than kMaxPayload is refused before any lock is taken or byte written.
    if (len > kMaxPayload) {
        DebugLogA("SendCtrlCommand: payload of %d bytes does not fit a report\n", len);
        return false;
    }
    // Held through framing, the write and the observer call, so two reports never interleave and
    // the observer sees them in write order.
    std::lock_guard writing(mWriteMutex);
    DebugLogA("SendCtrlCommand Cmd:0x%02x, subcmd:0x%02x, optype:0x%02x, len:0x%02x\n", cmd, subcmd,
              optype, len);
    const OutputReport report =
        frame(Request{cmd, subcmd, optype, std::vector<uint8_t>(payload, payload + len)});
    DebugLogA("begain to write data to devices:\n");
    LogHexDump("", report.data(), report.size());
    DebugLogA("set WRITE_ROPRT = TRUE\n");

    // A counted copy: a concurrent close can clear mHidHandle but cannot free the device during
    // this write.
    std::shared_ptr<HidDevice> dev = handle();
    if (!dev) {
        DebugLogA("mHidHandle is NULL, can't send cmd\n");
        return false;
    }
    // The masked pointer value serves only as an id in the log lines.
    const int id = static_cast<int>(reinterpret_cast<uintptr_t>(dev.get()) & 0x7FFFFFFF);
    if (dev->write(report.data(), report.size()) < 0) {
        DebugLogA("Write HidDeviceObject = %d errot = %s\n", id, dev->errorText().c_str());
        return false;
    }
    DebugLogA("write data ok! HidDeviceObject = %d\n", id);
    std::lock_guard lock(mObserverMutex);
    // Runs only after a successful write and with the observer lock held, so the observer must not
    // call SetWriteObserver.
    if (mWriteObserver) mWriteObserver(report);
    return true;
}

void DeviceLink::SetWriteObserver(WriteObserver observer) {
    std::lock_guard lock(mObserverMutex);
    mWriteObserver = std::move(observer);
}

// ---------------------------------------------------------------------------------------
// Reading

int DeviceLink::ReadHIDData(uint8_t* buffer, unsigned timeoutMs) {
    // Taking the exchange lock keeps a plain read from consuming bytes of an exchange that another
    // thread is waiting on.
    std::lock_guard exchange(mExchangeMutex);
    return readReportLocked(buffer, timeoutMs);
}

int DeviceLink::readReportLocked(uint8_t* buffer, unsigned timeoutMs) {
    const auto start = Clock::now();
    DebugLogA("ReadHIDData timestart = %ld\n",
              static_cast<long>(
                  std::chrono::duration_cast<std::chrono::milliseconds>(start.time_since_epoch())
                      .count()));
    int count = 0;
    for (;;) {
        std::shared_ptr<HidDevice> dev = handle();
        if (!dev) {
            DebugLogA("mHidHandle is NULL\n");
            return 0;
        }
        // Each try gets the time left of the whole limit, so retries cannot stretch it: timeoutMs
        // 100 with 30 ms spent passes 70, and once the limit is reached it passes 0.
        const long elapsed = msSince(start);
        const int remaining =
            elapsed >= static_cast<long>(timeoutMs) ? 0 : static_cast<int>(timeoutMs - elapsed);
        count = dev->read(buffer, kInputReportSize, remaining);
        // A timeout (0) or any byte count ends the loop; only -1 is retried.
        if (count >= 0) break;
        // An error: try again while time is left and the device is still ours.
        const long after = msSince(start);
        // Retrying stops when time is up, when the device was closed or replaced meanwhile, or
        // when it reports itself gone.
        if (after >= static_cast<long>(timeoutMs) || handle() != dev || dev->gone()) break;
        // The pause is at most 10 ms and never runs past the limit: with 4 ms left it sleeps 4.
        const unsigned pause =
            std::min<unsigned>(kReadRetryPauseMs, timeoutMs - static_cast<unsigned>(after));
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    }
    DebugLogA("ReadHIDData done timeend-timestart = %ld\n", msSince(start));
    DebugLogA("ReadHIDData NumberOfBytesRead = %d\n", count);
    // A timeout, an error or an empty report all give 0 and leave the ring untouched.
    if (count <= 0) return 0;

    LogHexDump("read data: ", buffer, static_cast<size_t>(count));
    // The bytes enter the 1024-byte ring, wrapping at its size; drainRing then consumes them while
    // the device stays open.
    for (int i = 0; i < count; ++i) {
        mRing[mRingWrite] = buffer[i];
        mRingWrite = (mRingWrite + 1) % mRing.size();
    }
    drainRing();
    return 1;
}

void DeviceLink::drainRing() {
    // Stops early once the device is closed; the bytes still unread stay in the ring for the next
    // drain.
    while (mRingRead != mRingWrite && IsDeviceOpen()) {
        const uint8_t b = mRing[mRingRead];
        mRingRead = (mRingRead + 1) % mRing.size();
        // step returns true when a byte completes a packet, whose length, type and body are then
        // handed on.
        if (mParser.step(b)) packet_process(mParser.length(), mParser.type(), mParser.body());
    }
}

void DeviceLink::packet_process(uint8_t length, uint8_t type, std::span<const uint8_t> body) {
    static const char* const kNames[] = {nullptr,          "CMD_DSP", "CMD_FLASH", "CMD_MCU",
                                         "CMD_DSP_DWRITE", nullptr,   nullptr,     "CMD_KTV"};
    (void)length;
    // Only types named in the table are processed; 0, 5, 6 and any type of 8 or more are dropped.
    if (type >= 8 || !kNames[type]) return;
    DebugLogA("packet_process: packet_type(%s)\n", kNames[type]);
    // While an exchange waits without a verdict, each packet is judged against its request; the
    // first verdict other than NoMatch sticks, and the hook runs once, before the decoder sees
    // that packet.
    if (mAwaited.request && mAwaited.verdict == Verdict::NoMatch) {
        if (const std::optional<Packet> packet = packetOf(type, body)) {
            mAwaited.verdict = judge(*mAwaited.request, *packet);
            // Dereferencing hook tests whether the std::function is set; waitForAnswer always
            // points it at an object that lives for the wait.
            if (mAwaited.verdict != Verdict::NoMatch && *mAwaited.hook) (*mAwaited.hook)(*packet);
        }
    }
    // CMD_DSP_DWRITE packets only answer requests and never reach the decoder.
    if (type == CMD_DSP_DWRITE) return;
    // Loaded atomically because SetDecoder may run on another thread; null leaves the packet only
    // logged.
    if (PacketDecoder* decoder = mDecoder.load()) decoder->decode(type, body);
}

proto::Context DeviceLink::CodecContext() const {
    return proto::Context{mOutputChannelCount.load(), mInputChannelCount.load()};
}

void DeviceLink::adoptIdentity(const Packet& handshake) {
    // A handshake may decode to several events, applied in order: a loader event clears normal
    // mode, and a handshake event sets the model and normal mode.
    for (const DeviceEvent& e : decodeAnswer(handshake, CodecContext())) {
        if (std::holds_alternative<LoaderEvent>(e)) {
            mMcuIsNormalMode = false;
        } else if (const auto* h = std::get_if<HandshakeEvent>(&e)) {
            mModel = h->model;
            mMcuIsNormalMode = true;
        }
    }
}

void DeviceLink::SetDecoder(PacketDecoder* decoder) {
    mDecoder = decoder;
}

// ---------------------------------------------------------------------------------------
// Exchanges and the sending rule

unsigned DeviceLink::capWait(unsigned waitMs) const {
    // Example: a cap of 200 turns a 1000 ms wait into 200, a 100 ms wait stays 100, and a cap of 0
    // leaves every wait as it is.
    const unsigned cap = mWaitCapMs;
    return cap != 0 && cap < waitMs ? cap : waitMs;
}

LinkResult DeviceLink::waitForAnswer(const Request& request, unsigned waitMs,
                                     const AnswerHook& hook) {
    const auto start = Clock::now();
    // Publishes the awaited request to packet_process; the pointers are valid only during this
    // call, hence the reset below.
    mAwaited = {&request, &hook, Verdict::NoMatch};
    for (;;) {
        const long elapsed = msSince(start);
        if (elapsed >= static_cast<long>(waitMs)) break;
        // Each read gets the time left; a 0 (no report in time, an error, or no device) ends the
        // wait at once.
        if (readReportLocked(readBuffer.data(), waitMs - static_cast<unsigned>(elapsed)) == 0) {
            break;  // nothing came in time, or the device went away
        }
        // A report may carry only packets unrelated to this request, so reading goes on until
        // packet_process sets a verdict.
        if (mAwaited.verdict != Verdict::NoMatch) break;
    }
    const Verdict verdict = mAwaited.verdict;
    // Cleared before returning, so a later packet never reads through pointers into this call's
    // frame.
    mAwaited = {};
    switch (verdict) {
        case Verdict::Acknowledged:
            return LinkResult::Acknowledged;
        case Verdict::Refused:
            DebugLogA("cmd 0x%02x subcmd 0x%02x refused: not ready\n", request.cls, request.sub);
            return LinkResult::Refused;
        case Verdict::NoMatch:
            break;
    }
    return LinkResult::NoAnswer;
}

LinkResult DeviceLink::exchange(const Request& request, unsigned waitMs, const AnswerHook& hook) {
    // Held across the write and the whole wait, so a second exchange cannot take this one's
    // answer.
    std::lock_guard lock(mExchangeMutex);
    if (!SendCtrlCommand(request.cls, request.sub, request.op, request.payload.data(),
                         static_cast<uint8_t>(request.payload.size()))) {
        return LinkResult::NoAnswer;  // nothing was written, so no answer can come
    }
    // The row's wait is cut by any cap set through SetWaitCap.
    return waitForAnswer(request, capWait(waitMs), hook);
}

bool DeviceLink::refusedByCodec(Command command, const Encoded& encoded) const {
    // An Encoded that carries a request means the codec accepted the command; without one, its
    // refusal text is logged.
    if (encoded.request) return false;
    DebugLogA("%s: %s, not sent\n", row(command).name, encoded.refusal.c_str());
    return true;
}

LinkResult DeviceLink::submit(Command command, Encoded encoded, bool immediately) {
    if (refusedByCodec(command, encoded)) return LinkResult::Dropped;
    // An immediate setter bypasses the queue and its enabled flag and waits for its command row's
    // time.
    if (immediately) return exchange(*encoded.request, row(command).waitMs);
    if (!mQueueEnabled) return LinkResult::Dropped;  // disconnected or reading back
    // Merging may replace a waiting command instead of appending this one.
    EnqueueCommand(std::move(*encoded.request));
    return LinkResult::Queued;
}

LinkResult DeviceLink::query(Command command, Encoded encoded, const AnswerHook& hook) {
    if (refusedByCodec(command, encoded)) return LinkResult::Dropped;
    // Getters always bypass the queue and its enabled flag.
    return exchange(*encoded.request, row(command).waitMs, hook);
}

LinkResult DeviceLink::sendAndWait(const Request& request) {
    const CommandRow* r = findCommand(request.cls, request.sub, request.op);
    // A row with waitMs 0 is a command written without a wait; it is dropped like an unknown one.
    if (!r || r->waitMs == 0) {
        DebugLogA("cmd 0x%02x subcmd 0x%02x optype 0x%02x: no such command, not sent\n",
                  request.cls, request.sub, request.op);
        return LinkResult::Dropped;
    }
    DebugLogA("%s\n", r->name);
    return exchange(request, r->waitMs);
}

const char* toString(LinkResult result) {
    switch (result) {
        case LinkResult::Acknowledged:
            return "acknowledged";
        case LinkResult::Refused:
            return "refused (not ready)";
        case LinkResult::NoAnswer:
            return "no answer";
        case LinkResult::Queued:
            return "queued";
        case LinkResult::Dropped:
            return "dropped";
    }
    // Reached only for a value outside the enum, which the switch does not name.
    return "?";
}

// ---------------------------------------------------------------------------------------
// Queue and worker

void DeviceLink::EnableQueue() {
    // Affects only later submits; commands already queued are still sent by the worker.
    mQueueEnabled = true;
}
void DeviceLink::DisableQueue() {
    mQueueEnabled = false;
}

void DeviceLink::EnqueueCommand(PendingCommand cmd) {
    {
        std::lock_guard lock(mQueueMutex);
        // A newer value of a setting whose older value still waits takes that one's place:
        // the device would only overwrite it, and a drag then never piles up stale values.
        // It never moves ahead of a command that is not merged (an equalizer reset, a scene):
        // what such a command does would otherwise undo the newer value.
        auto older = mQueue.rbegin();
        // Walks from the newest waiting command back toward the oldest.
        for (; older != mQueue.rend(); ++older) {
            const PendingCommand& q = *older;
            if (q.cls == cmd.cls && q.sub == cmd.sub && q.op == cmd.op &&
                sameSetting(cmd.cls, cmd.sub, cmd.op, cmd.payload, q.payload)) {
                break;
            }
            // A negative key length marks a command that is never merged; the search stops there
            // and the new command is appended.
            if (settingKeyLength(q.cls, q.sub, q.op) < 0) {
                older = mQueue.rend();
                break;
            }
        }
        // The older value is replaced in place and keeps its position. Example: queue [A=1, B]
        // plus A=2 gives [A=2, B] when B is a mergeable setting, but [A=1, B, A=2] when B is never
        // merged.
        if (older != mQueue.rend()) {
            DebugLogA("queue: newer value of cmd 0x%02x subcmd 0x%02x replaces a waiting one\n",
                      cmd.cls, cmd.sub);
            *older = std::move(cmd);
        } else {
            mQueue.push_back(std::move(cmd));
        }
    }
    // The worker is the only consumer, so notify_one suffices.
    mQueueCv.notify_one();
}

bool DeviceLink::WaitQueueIdle(unsigned timeoutMs) {
    std::unique_lock lock(mQueueMutex);
    // Idle needs both an empty queue and no item in flight: a popped item is still being sent
    // while mWorkerBusy is set.
    return mQueueIdleCv.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                 [this] { return mQueue.empty() && !mWorkerBusy; });
}

void DeviceLink::logPending(const PendingCommand& c) const {
    // The line is not built at all when logging is off.
    if (!LogIsOpen()) return;
    std::string line;
    char buf[64];
    std::snprintf(buf, sizeof buf, "get mcmd 0x%02x subcmd 0x%02x optype 0x%02x len 0x%02x ", c.cls,
                  c.sub, c.op, static_cast<unsigned>(c.payload.size()));
    line += buf;
    for (size_t i = 0; i < c.payload.size(); ++i) {
        std::snprintf(buf, sizeof buf, "cmd_data[%zu](0x%02x) ", i, c.payload[i]);
        line += buf;
    }
    DebugLogA("%s\n", line.c_str());
}

void DeviceLink::McuCmdThread() {
    DebugLogA("McuCmdThread start\n");
    for (;;) {
        PendingCommand item;
        {
            std::unique_lock lock(mQueueMutex);
            // Wakes on a new item; the periodic check keeps the documented 5 ms poll as a
            // bound even if a notification were missed.
            mQueueCv.wait_for(lock, std::chrono::milliseconds(5),
                              [this] { return !mQueue.empty() || !workerRunning; });
            if (!workerRunning) break;
            if (mQueue.empty()) continue;
            item = std::move(mQueue.front());
            mQueue.pop_front();
            // Busy is set under the same lock as the pop, so WaitQueueIdle never sees an empty
            // queue while an item is in flight.
            mWorkerBusy = true;
        }
        logPending(item);
        // Sent without the queue lock, so new commands can be queued and merged meanwhile.
        runDeferred(item);
        {
            std::lock_guard lock(mQueueMutex);
            mWorkerBusy = false;
        }
        mQueueIdleCv.notify_all();
    }
    // After the stop, commands still queued are moved out under the lock and only logged, never
    // sent.
    std::deque<PendingCommand> rest;
    {
        std::lock_guard lock(mQueueMutex);
        rest.swap(mQueue);
    }
    for (const PendingCommand& c : rest) logPending(c);  // freed unsent
    // Wakes any WaitQueueIdle so that it returns now rather than at its time limit.
    mQueueIdleCv.notify_all();
    DebugLogA("McuCmdThread end\n");
}

void DeviceLink::runDeferred(const PendingCommand& item) {
    // Every deferred command waits kWaitDefaultMs, cut by any cap, rather than its own row's time.
    LinkResult result = exchange(item, kWaitDefaultMs);
    // An acknowledged command ends here; only Refused and NoAnswer get a second try.
    if (result != LinkResult::Refused && result != LinkResult::NoAnswer) return;
    if (!workerRunning) return;  // the link is going away: nobody to resend to or to tell
    DebugLogA("cmd 0x%02x subcmd 0x%02x: %s, sent once more\n", item.cls, item.sub,
              toString(result));
    result = exchange(item, kWaitDefaultMs);
    if (result != LinkResult::Refused && result != LinkResult::NoAnswer) return;
    DebugLogA("cmd 0x%02x subcmd 0x%02x: %s again, not applied\n", item.cls, item.sub,
              toString(result));
    std::lock_guard lock(mFailureMutex);
    // workerRunning is checked again under the lock so that no handler runs once the link is
    // stopping, and holding mFailureMutex lets SetCommandFailureHandler wait out a call in
    // progress.
    if (mFailureHandler && workerRunning) mFailureHandler(item, result);
}

void DeviceLink::SetCommandFailureHandler(CommandFailureHandler handler) {
    std::lock_guard lock(mFailureMutex);
    // Taking the lock waits for a handler call in progress, so the old handler is never called
    // after this returns.
    mFailureHandler = std::move(handler);
}

}  // namespace norvane
