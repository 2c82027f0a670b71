/*
 * Implements the mutex-guarded message deque: post appends and wakes waiters, while tryPop and
 * waitPop take from the front, so messages leave in the order posted.
 */
#include "core/MessageTarget.h"

namespace norvane {

void MessageQueue::post(WindowMessage msg) {
    {
        std::lock_guard lock(mMutex);
        mQueue.push_back(std::move(msg));
    }
    // Notified after the lock is released, so a woken waiter can take the lock at once.
    mCv.notify_all();
}

std::optional<WindowMessage> MessageQueue::tryPop() {
    std::lock_guard lock(mMutex);
    if (mQueue.empty()) return std::nullopt;
    WindowMessage m = std::move(mQueue.front());
    mQueue.pop_front();
    return m;
}

std::optional<WindowMessage> MessageQueue::waitPop(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mMutex);
    // The predicate absorbs spurious wakeups; a timeout with the queue still empty yields nullopt.
    if (!mCv.wait_for(lock, timeout, [this] { return !mQueue.empty(); })) return std::nullopt;
    WindowMessage m = std::move(mQueue.front());
    mQueue.pop_front();
    return m;
}

size_t MessageQueue::size() const {
    std::lock_guard lock(mMutex);
    return mQueue.size();
}

}  // namespace norvane
