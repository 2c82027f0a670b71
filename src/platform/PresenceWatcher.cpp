#include "platform/PresenceWatcher.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace norvane::platform {

namespace {

class PresenceWatcher : public DeviceWatcher {
public:
    explicit PresenceWatcher(PresenceChecks checks) : mChecks(std::move(checks)) {}
    ~PresenceWatcher() override { stop(); }

    bool start(Listener listener) override {
        if (mThread.joinable()) return false;
        mListener = std::move(listener);
        mThread = std::thread([this] { run(); });
        return true;
    }

    void stop() override {
        {
            std::lock_guard lock(mMutex);
            mStopping = true;
        }
        mCv.notify_all();
        if (mThread.joinable()) mThread.join();
    }

private:
    void run() {
        // The device counts as present at first: the program's own first connection attempt
        // decides, and a device that is not there is announced when it appears.
        bool present = true;
        std::unique_lock lock(mMutex);
        while (!mStopping) {
            lock.unlock();
            if (mChecks.linkOpen()) {
                if (mChecks.linkGone() && present) {
                    present = false;
                    mListener(false, mChecks.name);
                } else if (!mChecks.linkGone()) {
                    present = true;
                }
            } else {
                const bool reachable = mChecks.probe();
                if (mChecks.linkOpen()) {
                    // The link opened while the probe ran, which proves the device is there
                    // whatever the probe met: a relay turns a probe away while it serves that
                    // very link. Its removal is then reported like any other.
                    present = true;
                } else {
                    if (reachable && !present) mListener(true, mChecks.name);
                    present = reachable;
                }
            }
            lock.lock();
            mCv.wait_for(lock, mChecks.period, [this] { return mStopping; });
        }
    }

    PresenceChecks mChecks;
    Listener mListener;
    std::mutex mMutex;
    std::condition_variable mCv;
    bool mStopping = false;
    std::thread mThread;
};

}  // namespace

std::unique_ptr<DeviceWatcher> MakePresenceWatcher(PresenceChecks checks) {
    return std::make_unique<PresenceWatcher>(std::move(checks));
}

}  // namespace norvane::platform
