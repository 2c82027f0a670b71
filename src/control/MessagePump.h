#pragma once
// The message loop of a program without windows (the command-line tool, tests): the main
// window is a plain queue, and the pump hands each message to the controller on the calling
// thread, which then owns the records.

#include <chrono>
#include <functional>
#include <memory>

#include "control/EqualizerManager.h"

namespace norvane {

class MessagePump {
public:
    // Registers the pump's queue as the manager's main window.
    explicit MessagePump(EqualizerManager& manager);
    // Handles messages until `done` returns true (checked after each message and on every
    // idle 10 ms) or `timeout` passes. True when `done` held.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
    // Handles whatever is queued now, without waiting.
    void drain();
    // Called for every message the manager does not handle itself.
    void setOtherMessages(std::function<void(const WindowMessage&)> handler) {
        mOther = std::move(handler);
    }

private:
    void handle(const WindowMessage& msg);

    EqualizerManager& mManager;
    std::shared_ptr<MessageQueue> mQueue = std::make_shared<MessageQueue>();
    std::function<void(const WindowMessage&)> mOther;
};

// Connects and reads the device back, pumping messages until the read-back is over: the
// connection ends connected, or closed, or (a device in its loader) still connecting with the
// loading window closed. False when it did not settle within `timeout`. `reportFailure` as for
// ConnectDevice: whether a device that cannot be opened is reported.
bool ConnectAndSync(EqualizerManager& manager, MessagePump& pump, std::chrono::milliseconds timeout,
                    bool reportFailure = true);

}  // namespace norvane
