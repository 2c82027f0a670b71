#pragma once
// Reads back the settings the amplifier did not take, one after another on a thread of its own:
// each request is the getter of such a setting (proto::readBackFor), sent and waited for; its
// answer arrives as a device event, which refreshes the setting's control. A job thread of the
// controller, like MainVolumePoll, because a getter waits for its answer.
//
// Threads: add() and idle() may be called from any thread; `send` runs on this object's thread
// and must be safe there (DeviceLink::sendAndWait is).

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "device/protocol/Frame.h"

namespace norvane {

class SettingReadBack {
public:
    explicit SettingReadBack(std::function<void(const proto::Request&)> send);
    // Getters not yet sent are dropped; one being sent is waited for.
    ~SettingReadBack();
    SettingReadBack(const SettingReadBack&) = delete;
    SettingReadBack& operator=(const SettingReadBack&) = delete;

    void add(proto::Request getter);
    // True when no getter waits or is being sent.
    bool idle() const;

private:
    void run();

    const std::function<void(const proto::Request&)> mSend;
    mutable std::mutex mMutex;
    std::condition_variable mCv;
    std::deque<proto::Request> mWaiting;
    bool mSending = false;
    bool mQuit = false;
    std::thread mThread;  // started with the first add()
};

}  // namespace norvane
