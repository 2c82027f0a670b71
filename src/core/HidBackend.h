#pragma once
// The transport seam. `HidBackend` is shaped like hidapi: initialise, open the first device
// with a vendor and product id, and then talk to the opened `HidDevice`. Three backends exist:
// USB (hidapi on hidraw), the in-process virtual amplifier and a TCP relay connection.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace norvane {

enum class HidString { Manufacturer, Product, SerialNumber, Indexed1 };

// One opened device. Thread-safety: write() and read() may be called from different threads
// at the same time (one writer and one reader at a time); cancel() from any thread. The
// object closes the device when destroyed.
class HidDevice {
public:
    virtual ~HidDevice() = default;

    // Reads one of the device's strings (at most 255 characters). False when it cannot be read.
    virtual bool readString(HidString which, std::wstring& out) = 0;
    virtual bool setNonBlocking(bool on) = 0;
    // Writes one output report (report id first). Returns the bytes written or -1.
    virtual int write(const uint8_t* data, size_t len) = 0;
    // Reads one input report, waiting at most `timeoutMs`. Returns the byte count, 0 on timeout,
    // or -1 on an error (a removed device reads as an error; so does a cancelled one).
    virtual int read(uint8_t* buf, size_t len, int timeoutMs) = 0;
    // Makes a read in progress, and every later one, end at once with -1. Used when the device
    // is closed while another thread waits on it.
    virtual void cancel() = 0;
    // True once the device is known to be gone for good (cancelled, removed, connection
    // closed): every later read and write fails, so a caller stops retrying.
    virtual bool gone() const = 0;
    // The text of the last error.
    virtual std::string errorText() = 0;
};

class HidBackend {
public:
    virtual ~HidBackend() = default;
    // 0 on success, otherwise the backend's error code.
    virtual int init() = 0;
    // Opens the first device with these ids, or returns null.
    virtual std::unique_ptr<HidDevice> openFirst(uint16_t vendorId, uint16_t productId) = 0;
    // Short description for messages, e.g. "usb" or "tcp:127.0.0.1:7000".
    virtual std::string describe() const = 0;
    // True when the last open was refused because the device serves another program (a relay
    // busy with another client): openFirst returned null, or the device it returned fails its
    // first read or write. Thread-safe.
    virtual bool inUseByAnother() const { return false; }
};

}  // namespace norvane
