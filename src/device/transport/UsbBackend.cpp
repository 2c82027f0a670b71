/*
 * Carries the amplifier's reports through hidapi. UsbBackend::init starts the library, and
 * openFirst opens the first device with the given ids and wraps the handle in a UsbDevice, which
 * owns it until it is destroyed. Reads are cut into short slices, so cancel() ends a pending read
 * within one slice and fails each later read and write; cancel() only sets an atomic flag and can
 * be called from another thread. enumerateUsbDevices lists matching devices, copying their strings
 * out of hidapi's list.
 */
#include "device/transport/UsbBackend.h"

#include <hidapi/hidapi.h>

#include <algorithm>
#include <atomic>
#include <chrono>

namespace norvane {

namespace {

// hid_read_timeout is called in slices of this length so that cancel() takes effect promptly
// even though hidapi itself cannot be interrupted.
constexpr int kReadSliceMs = 50;

std::string narrow(const wchar_t* w) {
    std::string s;
    if (!w) return s;
    // Each wide character at or above 0x80 becomes one '?', so L"Café" reads "Caf?".
    for (; *w; ++w) s += (*w < 0x80) ? static_cast<char>(*w) : '?';
    return s;
}

class UsbDevice : public HidDevice {
public:
    explicit UsbDevice(hid_device* dev) : mDev(dev) {}
    ~UsbDevice() override { hid_close(mDev); }

    bool readString(HidString which, std::wstring& out) override {
        wchar_t buf[256] = {};
        int rc = -1;
        switch (which) {
            case HidString::Manufacturer:
                rc = hid_get_manufacturer_string(mDev, buf, 255);
                break;
            case HidString::Product:
                rc = hid_get_product_string(mDev, buf, 255);
                break;
            case HidString::SerialNumber:
                rc = hid_get_serial_number_string(mDev, buf, 255);
                break;
            case HidString::Indexed1:
                rc = hid_get_indexed_string(mDev, 1, buf, 255);
                break;
        }
        if (rc < 0) return false;
        // Asking for at most 255 characters leaves this last slot, which is set to the terminator
        // whatever the call wrote.
        buf[255] = L'\0';
        out = buf;
        return true;
    }

    bool setNonBlocking(bool on) override { return hid_set_nonblocking(mDev, on ? 1 : 0) == 0; }

    int write(const uint8_t* data, size_t len) override {
        // Once cancelled, no report reaches the device. hidapi expects the report id in data[0].
        if (mCancelled) return -1;
        return hid_write(mDev, data, len);
    }

    int read(uint8_t* buf, size_t len, int timeoutMs) override {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            if (mCancelled) return -1;
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                    .count();
            // Each hidapi wait is at most 50 ms and never negative, since a negative timeout makes
            // hid_read_timeout block. With timeoutMs 120 the waits are 50, 50, then about 20 ms.
            const int slice = static_cast<int>(std::clamp<long long>(left, 0, kReadSliceMs));
            const int n = hid_read_timeout(mDev, buf, len, slice);
            // Data or an error ends the loop at once. A result of 0 ends it only when this slice
            // already reached the deadline, so a timeoutMs of 0 makes a single non-blocking poll.
            if (n != 0 || left <= kReadSliceMs) return n;
        }
    }

    void cancel() override { mCancelled = true; }
    // hidraw reports a removal only as a failing read; the hot-plug watcher closes the link.
    bool gone() const override { return mCancelled; }

    std::string errorText() override {
        const wchar_t* e = hid_error(mDev);
        return e ? narrow(e) : std::string("unknown error");
    }

private:
    hid_device* mDev;
    std::atomic<bool> mCancelled{false};
};

}  // namespace

int UsbBackend::init() {
    return hid_init();
}

std::unique_ptr<HidDevice> UsbBackend::openFirst(uint16_t vendorId, uint16_t productId) {
    hid_device* dev = hid_open(vendorId, productId, nullptr);
    if (!dev) return nullptr;
    return std::make_unique<UsbDevice>(dev);
}

std::vector<UsbDeviceInfo> enumerateUsbDevices(uint16_t vendorId, uint16_t productId) {
    std::vector<UsbDeviceInfo> result;
    if (hid_init() != 0) return result;
    hid_device_info* list = hid_enumerate(vendorId, productId);
    for (hid_device_info* d = list; d; d = d->next) {
        result.push_back({d->path ? d->path : "",
                          d->manufacturer_string ? d->manufacturer_string : L"",
                          d->product_string ? d->product_string : L"",
                          d->serial_number ? d->serial_number : L""});
    }
    hid_free_enumeration(list);
    return result;
}

}  // namespace norvane
