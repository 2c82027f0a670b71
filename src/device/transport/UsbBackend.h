#pragma once
// The real thing: the amplifier over USB through hidapi's hidraw backend.

#include <string>
#include <vector>

#include "core/HidBackend.h"

namespace norvane {

class UsbBackend : public HidBackend {
public:
    int init() override;
    std::unique_ptr<HidDevice> openFirst(uint16_t vendorId, uint16_t productId) override;
    std::string describe() const override { return "usb"; }
};

struct UsbDeviceInfo {
    std::string path;
    std::wstring manufacturer;
    std::wstring product;
    std::wstring serial;
};

// Every connected HID device with these ids. Empty when none (or hidapi cannot start).
std::vector<UsbDeviceInfo> enumerateUsbDevices(uint16_t vendorId, uint16_t productId);

}  // namespace norvane
