/*
 * Drives the manager's message handling on the calling thread: the pump's queue stands in for the
 * main window, and each message goes to the manager first and, if unhandled, to the extra handler.
 * ConnectAndSync connects, then pumps until the read-back thread stops.
 */
#include "control/MessagePump.h"

namespace norvane {

MessagePump::MessagePump(EqualizerManager& manager) : mManager(manager) {
    mManager.SetMainWindow(mQueue);
}

void MessagePump::handle(const WindowMessage& msg) {
    if (!mManager.HandleMessage(msg) && mOther) mOther(msg);
}

bool MessagePump::runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        // The wait returns on a message or after at most 10 ms, and done() is checked again either
        // way.
        if (auto msg = mQueue->waitPop(std::min(left, std::chrono::milliseconds(10)))) {
            handle(*msg);
        }
    }
    return true;
}

void MessagePump::drain() {
    while (auto msg = mQueue->tryPop()) handle(*msg);
}

bool ConnectAndSync(EqualizerManager& manager, MessagePump& pump, std::chrono::milliseconds timeout,
                    bool reportFailure) {
    manager.ConnectDevice(reportFailure);
    // A connect that ends closed has nothing to read back, so it counts as settled.
    if (manager.connectState() == ConnectState::Disconnected) return true;
    const bool settled = pump.runUntil([&] { return !manager.readBackRunning(); }, timeout);
    // What the read-back thread posted last (close loading, disconnect) is applied too.
    pump.drain();
    return settled;
}

}  // namespace norvane
