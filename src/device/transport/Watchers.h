#pragma once
// The hot-plug watcher that goes with a transport: udev's hidraw events for usb, the virtual
// amplifier's own plug events, and for a tcp relay, which has no device events, a presence
// poll (a dropped connection under the open link is a removal, a connect probe that succeeds
// again an arrival; the probe uses a backend of its own). Events carry a name holding "HID"
// and the amplifier's ids, as the system's do.

#include <memory>

#include "device/DeviceLink.h"
#include "device/transport/Backends.h"
#include "platform/DeviceWatcher.h"

namespace norvane {

// Null for a transport without hot plug. `link` is the link the presence poll looks at; it
// must outlive the watcher.
std::unique_ptr<platform::DeviceWatcher> makeDeviceWatcher(const BackendChoice& choice,
                                                           const DeviceLink& link);

}  // namespace norvane
