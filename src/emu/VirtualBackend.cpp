/*
 * Opens the virtual amplifier as a HID device. openFirst checks the ids, empties the amplifier's
 * report queue and binds a VirtualDevice to the current generation. The device forwards writes to
 * receiveReport and reads to takeReport. Once the amplifier is unplugged or replugged, or cancel()
 * has been called, both fail with -1, and errorText says which.
 */
#include "emu/VirtualBackend.h"

#include <atomic>
#include <mutex>

#include "device/protocol/Protocol.h"

namespace norvane::emu {

namespace {

class VirtualDevice : public HidDevice {
public:
    VirtualDevice(std::shared_ptr<VirtualAmplifier> amp, uint64_t generation)
        : mAmp(std::move(amp)), mGeneration(generation) {}

    // The strings are fixed, and every case reports success.
    bool readString(HidString which, std::wstring& out) override {
        switch (which) {
            case HidString::Manufacturer:
                out = L"Norvane";
                break;
            case HidString::Product:
                out = L"Virtual DSP amplifier";
                break;
            case HidString::SerialNumber:
                out = L"VIRTUAL-0001";
                break;
            case HidString::Indexed1:
                out = L"Norvane";
                break;
        }
        return true;
    }

    bool setNonBlocking(bool) override { return true; }

    int write(const uint8_t* data, size_t len) override {
        // Checked here too, because receiveReport rejects only the unplugged state, not a replug
        // under a new generation.
        if (mCancelled || mAmp->generation() != mGeneration) {
            setError("device removed");
            return -1;
        }
        mAmp->receiveReport(std::span<const uint8_t>(data, len));
        return static_cast<int>(len);
    }

    int read(uint8_t* buf, size_t len, int timeoutMs) override {
        uint8_t report[proto::kInputReportSize];
        const int n =
            mAmp->takeReport(report, timeoutMs, mGeneration, [this] { return mCancelled.load(); });
        if (n < 0) {
            setError(mCancelled ? "closed" : "device removed");
            return -1;
        }
        if (n == 0) return 0;
        // A buffer shorter than the report gets only the report's first len bytes.
        const size_t count = std::min(len, sizeof report);
        std::copy_n(report, count, buf);
        return static_cast<int>(count);
    }

    void cancel() override {
        // The flag is set before the wake, so a takeReport woken by it sees the cancel and returns
        // -1.
        mCancelled = true;
        mAmp->wakeReaders();
    }

    bool gone() const override { return mCancelled || mAmp->generation() != mGeneration; }

    std::string errorText() override {
        std::lock_guard lock(mErrorMutex);
        return mError;
    }

private:
    void setError(const char* text) {
        std::lock_guard lock(mErrorMutex);
        mError = text;
    }

    std::shared_ptr<VirtualAmplifier> mAmp;
    uint64_t mGeneration;
    std::atomic<bool> mCancelled{false};
    std::mutex mErrorMutex;
    std::string mError;
};

}  // namespace

std::unique_ptr<HidDevice> VirtualBackend::openFirst(uint16_t vendorId, uint16_t productId) {
    if (vendorId != proto::kVendorId || productId != proto::kProductId) return nullptr;
    const uint64_t generation = mAmp->generation();
    if (generation == 0) return nullptr;
    // The queue is emptied before the device exists, so the device never reads answers to commands
    // sent through an earlier handle.
    mAmp->discardReports();
    return std::make_unique<VirtualDevice>(mAmp, generation);
}

}  // namespace norvane::emu
