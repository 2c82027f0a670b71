/*
 * Queues getter requests and sends them one at a time on a worker thread started by the first add.
 * The mutex guards the queue and both flags.
 */
#include "control/SettingReadBack.h"

namespace norvane {

SettingReadBack::SettingReadBack(std::function<void(const proto::Request&)> send)
    : mSend(std::move(send)) {}

SettingReadBack::~SettingReadBack() {
    {
        std::lock_guard lock(mMutex);
        mQuit = true;
        mWaiting.clear();
    }
    mCv.notify_all();
    if (mThread.joinable()) mThread.join();
}

void SettingReadBack::add(proto::Request getter) {
    {
        std::lock_guard lock(mMutex);
        if (mQuit) return;
        mWaiting.push_back(std::move(getter));
        if (!mThread.joinable()) mThread = std::thread([this] { run(); });
    }
    mCv.notify_all();
}

bool SettingReadBack::idle() const {
    std::lock_guard lock(mMutex);
    return mWaiting.empty() && !mSending;
}

void SettingReadBack::run() {
    std::unique_lock lock(mMutex);
    for (;;) {
        mCv.wait(lock, [this] { return mQuit || !mWaiting.empty(); });
        if (mQuit) break;
        const proto::Request getter = std::move(mWaiting.front());
        mWaiting.pop_front();
        mSending = true;
        // Unlocked during mSend, so add and idle never wait on an answer; mSending keeps idle
        // false meanwhile.
        lock.unlock();
        mSend(getter);
        lock.lock();
        mSending = false;
    }
}

}  // namespace norvane
