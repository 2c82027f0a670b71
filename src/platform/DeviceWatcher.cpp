/*
 * Watches udev for hidraw nodes being added or removed and reports each one to a listener by name.
 * In start, HidrawWatcher opens a udev monitor filtered to hidraw. Its own thread then polls the
 * monitor's socket together with an eventfd. stop writes to that eventfd to wake the thread, joins
 * it and closes the eventfd; the destructor then releases the udev objects. Names come only from
 * the sysfs path through HidrawDeviceName, so a removal carries the same name as its arrival.
 */
#include "platform/DeviceWatcher.h"

#include <libudev.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

namespace norvane::platform {

std::string HidrawDeviceName(const std::string& devpath) {
    // /devices/.../0003:0483:5750.0002/hidraw/hidraw3
    const size_t marker = devpath.rfind("/hidraw/");
    if (marker == std::string::npos) return {};
    // The directory just above /hidraw/ is the HID parent, for example 0003:0483:5750.0002.
    const size_t start = devpath.rfind('/', marker - 1);
    if (start == std::string::npos) return {};
    const std::string parent = devpath.substr(start + 1, marker - start - 1);
    unsigned bus = 0, vendor = 0, product = 0, instance = 0;
    char tail = 0;
    // Exactly four fields must match. Any character after the instance fills tail, which makes the
    // count five and rejects the path.
    if (std::sscanf(parent.c_str(), "%4x:%4x:%4x.%4x%c", &bus, &vendor, &product, &instance,
                    &tail) != 4)
        return {};
    const std::string node = devpath.substr(marker + std::strlen("/hidraw/"));
    char name[64];
    // For the example path this gives HID#VID_0483&PID_5750#, and hidraw3 is appended.
    std::snprintf(name, sizeof name, "HID#VID_%04x&PID_%04x#", vendor, product);
    return name + node;
}

namespace {

class HidrawWatcher : public DeviceWatcher {
public:
    ~HidrawWatcher() override {
        stop();
        if (mMonitor) udev_monitor_unref(mMonitor);
        if (mUdev) udev_unref(mUdev);
    }

    bool start(Listener listener) override {
        // A second start while the thread runs returns false.
        if (mThread.joinable()) return false;
        mUdev = udev_new();
        if (!mUdev) return false;
        mMonitor = udev_monitor_new_from_netlink(mUdev, "udev");
        if (!mMonitor) return false;
        if (udev_monitor_filter_add_match_subsystem_devtype(mMonitor, "hidraw", nullptr) < 0 ||
            udev_monitor_enable_receiving(mMonitor) < 0)
            return false;
        mWake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (mWake < 0) return false;
        mListener = std::move(listener);
        mThread = std::thread([this] { run(); });
        return true;
    }

    void stop() override {
        if (!mThread.joinable()) return;
        mStopping = true;
        const uint64_t one = 1;
        // Writing to the eventfd makes it readable, which ends the blocking poll in run.
        [[maybe_unused]] const ssize_t n = write(mWake, &one, sizeof one);
        mThread.join();
        close(mWake);
        mWake = -1;
    }

private:
    void run() {
        pollfd fds[2] = {{udev_monitor_get_fd(mMonitor), POLLIN, 0}, {mWake, POLLIN, 0}};
        while (!mStopping) {
            // A failed poll, such as one interrupted by a signal, just polls again; the loop
            // condition rechecks mStopping.
            if (poll(fds, 2, -1) < 0) continue;
            // A wake on the eventfd ends the loop even when a udev event is also pending.
            if (mStopping || (fds[1].revents & POLLIN)) break;
            if (!(fds[0].revents & POLLIN)) continue;
            udev_device* dev = udev_monitor_receive_device(mMonitor);
            if (!dev) continue;
            const char* action = udev_device_get_action(dev);
            const char* devpath = udev_device_get_devpath(dev);
            // The ids come from the path: on removal the sysfs entries are already gone.
            const std::string name = devpath ? HidrawDeviceName(devpath) : std::string();
            // Other actions, such as change or bind, are dropped. The listener is called on this
            // thread.
            if (action && !name.empty()) {
                if (std::strcmp(action, "add") == 0)
                    mListener(true, name);
                else if (std::strcmp(action, "remove") == 0)
                    mListener(false, name);
            }
            udev_device_unref(dev);
        }
    }

    udev* mUdev = nullptr;
    udev_monitor* mMonitor = nullptr;
    int mWake = -1;
    std::atomic<bool> mStopping{false};
    Listener mListener;
    std::thread mThread;
};

}  // namespace

std::unique_ptr<DeviceWatcher> MakeHidrawWatcher() {
    return std::make_unique<HidrawWatcher>();
}

}  // namespace norvane::platform
