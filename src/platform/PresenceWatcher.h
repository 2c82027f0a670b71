#pragma once
// Hot plug for a device reached over a connection that has no system events (the tcp relay):
// a removal is a connection that went away under an open link, an arrival is a connect probe
// that succeeds while the link is closed. Polls on its own thread.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/DeviceWatcher.h"

namespace norvane::platform {

struct PresenceChecks {
    std::function<bool()> linkOpen;  // the link holds an open device
    std::function<bool()> linkGone;  // ... whose connection is gone
    std::function<bool()> probe;     // a fresh connection can be made (and is closed again)
    std::string name;                // the device name events carry
    std::chrono::milliseconds period{1000};
};

// Reports a removal once when an open link's connection goes away, and an arrival once when
// the device can be reached again after it could not (or after that removal). A link closed
// by the user while the device stays reachable reports nothing, so it is not reconnected.
std::unique_ptr<DeviceWatcher> MakePresenceWatcher(PresenceChecks checks);

}  // namespace norvane::platform
