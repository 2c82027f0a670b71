#pragma once
// Hot plug: tells a listener when a device arrives or is removed. Each event carries a name
// built from the device's interface ("HID#VID_0483&PID_5750#hidraw3": the bus type, then the
// vendor and product ids as four lower-case hex digits, then the kernel name), so that the
// receiver can accept only the devices it cares about by looking for substrings.
//
// The listener runs on the watcher's own thread; receivers marshal to their thread.

#include <functional>
#include <memory>
#include <string>

namespace norvane::platform {

class DeviceWatcher {
public:
    using Listener = std::function<void(bool arrived, const std::string& name)>;
    virtual ~DeviceWatcher() = default;
    // Starts watching; false when the system offers no device events (the program then runs
    // without hot plug). Call once.
    virtual bool start(Listener listener) = 0;
    // Stops watching; no listener call runs or starts after it returns. Idempotent.
    virtual void stop() = 0;
};

// USB HID devices through udev: events of the "hidraw" subsystem.
std::unique_ptr<DeviceWatcher> MakeHidrawWatcher();

// The device name of a hidraw node from its sysfs path: the HID parent's directory name
// ("0003:0483:5750.0002") gives the ids. Empty when the path holds no such directory.
std::string HidrawDeviceName(const std::string& devpath);

}  // namespace norvane::platform
