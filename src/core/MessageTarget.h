#pragma once
// Window messages: how the device link, the decoders and the job threads report to windows.
// A window handle is a `MessageTarget` that any thread may post to. The record travels with
// the message and is owned by it; a target that is gone drops the message and its record.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

namespace norvane {

// Base of the records that decoders attach to messages.
struct EventRecord {
    virtual ~EventRecord() = default;
};

struct WindowMessage {
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    std::unique_ptr<EventRecord> record;
};

class MessageTarget {
public:
    virtual ~MessageTarget() = default;
    // May be called from any thread. Never blocks for long.
    virtual void post(WindowMessage msg) = 0;
};

// A plain thread-safe queue of messages: the window of tests and the command-line tool.
class MessageQueue : public MessageTarget {
public:
    void post(WindowMessage msg) override;
    std::optional<WindowMessage> tryPop();
    // Waits up to `timeout` for a message.
    std::optional<WindowMessage> waitPop(std::chrono::milliseconds timeout);
    size_t size() const;

private:
    mutable std::mutex mMutex;
    std::condition_variable mCv;
    std::deque<WindowMessage> mQueue;
};

}  // namespace norvane
