#pragma once
// The exchanges of one read-back or push that did not succeed. Each exchange that the amplifier
// refused or did not answer is sent once more; one that fails again is noted by name, as is one
// the link dropped unsent. Once the device has gone (closed, or known to be gone) nothing more
// is sent: every later exchange is noted at once, so that the read-back or push of a device
// that went away ends promptly and says what it missed.
//
// Used by one job thread at a time.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "device/DeviceLink.h"

namespace norvane {

class ExchangeTally {
public:
    explicit ExchangeTally(const DeviceLink& link) : mLink(link) {}

    // Runs `exchange` (a getter, or a setter sent now or queued). True when it was acknowledged
    // or queued; a queued setter that fails later is the link's failure handler's business.
    bool run(const std::string& name, const std::function<LinkResult()>& exchange);
    // A getter, noted by its builder's name.
    bool run(proto::Command getter, const std::function<LinkResult()>& exchange) {
        return run(proto::row(getter).name, exchange);
    }

    // The names of the exchanges that failed, one entry per exchange, in order.
    const std::vector<std::string>& failed() const { return mFailed; }
    // True when the device went away before the last exchange.
    bool deviceGone() const { return mGone; }

private:
    const DeviceLink& mLink;
    std::vector<std::string> mFailed;
    bool mGone = false;
};

// The names a tally noted, kept for another thread: what the last read-back (of the live
// settings or of a stored scene) got no answer to, or what the last push could not set. Written
// by the job thread at the end of its work; read from any thread.
class ExchangeFailures {
public:
    void set(std::vector<std::string> names) {
        std::lock_guard lock(mMutex);
        mNames = std::move(names);
    }
    std::vector<std::string> get() const {
        std::lock_guard lock(mMutex);
        return mNames;
    }

private:
    mutable std::mutex mMutex;
    std::vector<std::string> mNames;
};

// `names` for a message: each name once, in the order of its first entry, with the number of
// entries when there are several ("Get_EQ (4 times)"); past `limit` names, how many more.
std::string listNames(const std::vector<std::string>& names, size_t limit = 10);

}  // namespace norvane
