/*
 * Test doubles for the device layer. RecordingDecoder stores each decoded packet under a mutex.
 * ScriptedBackend opens ScriptedDevices that all share one ScriptedDeviceState, through which a
 * test scripts string failures, read results and read errors, and inspects writes and read counts.
 * hex() turns spaced hex text into bytes for scripting reports.
 */
#pragma once
// Test doubles shared by the device tests.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/HidBackend.h"
#include "device/PacketDecoder.h"

namespace norvane::test {

// Records every decoded packet as (class, body).
class RecordingDecoder : public PacketDecoder {
public:
    struct Entry {
        uint8_t cls;
        std::vector<uint8_t> body;
    };
    void decode(uint8_t cls, std::span<const uint8_t> body) override {
        std::lock_guard lock(mMutex);
        mEntries.push_back({cls, std::vector<uint8_t>(body.begin(), body.end())});
    }
    // Returns a copy taken under the lock, so a test can read it while another thread keeps
    // decoding.
    std::vector<Entry> entries() const {
        std::lock_guard lock(mMutex);
        return mEntries;
    }
    void clear() {
        std::lock_guard lock(mMutex);
        mEntries.clear();
    }

private:
    mutable std::mutex mMutex;
    std::vector<Entry> mEntries;
};

// A scripted device: strings that fail on request, reads from a queue of reports or errors.
struct ScriptedDeviceState {
    std::mutex mutex;
    // Indexed by the HidString value cast to int; a true entry makes reading that string fail.
    bool failStrings[4] = {false, false, false, false};
    std::deque<std::vector<uint8_t>> reports;  // delivered by read, one per call
    bool readErrors = false;                   // every read fails at once
    // Counts every read call, including failed and empty ones.
    int reads = 0;
    std::vector<std::vector<uint8_t>> written;
};

class ScriptedDevice : public HidDevice {
public:
    explicit ScriptedDevice(std::shared_ptr<ScriptedDeviceState> s) : mS(std::move(s)) {}
    bool readString(HidString which, std::wstring& out) override {
        std::lock_guard lock(mS->mutex);
        if (mS->failStrings[static_cast<int>(which)]) return false;
        out = L"scripted";
        return true;
    }
    bool setNonBlocking(bool) override { return true; }
    int write(const uint8_t* data, size_t len) override {
        std::lock_guard lock(mS->mutex);
        mS->written.emplace_back(data, data + len);
        return static_cast<int>(len);
    }
    int read(uint8_t* buf, size_t len, int timeoutMs) override {
        {
            std::lock_guard lock(mS->mutex);
            ++mS->reads;
            // A read error is returned before any queued report is looked at.
            if (mS->readErrors) return -1;
            if (!mS->reports.empty()) {
                const auto r = mS->reports.front();
                mS->reports.pop_front();
                // A report longer than the buffer is cut to len bytes, and the rest is dropped
                // rather than kept for the next read.
                const size_t n = std::min(len, r.size());
                std::copy_n(r.begin(), n, buf);
                return static_cast<int>(n);
            }
        }
        // The lock is released before sleeping, so the test can queue reports while a read waits;
        // this read still returns 0 after the full timeout.
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        return 0;
    }
    void cancel() override {}
    bool gone() const override { return false; }
    std::string errorText() override { return "scripted error"; }

private:
    std::shared_ptr<ScriptedDeviceState> mS;
};

class ScriptedBackend : public HidBackend {
public:
    std::shared_ptr<ScriptedDeviceState> state = std::make_shared<ScriptedDeviceState>();
    int initResult = 0;
    int init() override { return initResult; }
    // Vendor and product ids are ignored, and every device opened shares the backend's state.
    std::unique_ptr<HidDevice> openFirst(uint16_t, uint16_t) override {
        return std::make_unique<ScriptedDevice>(state);
    }
    std::string describe() const override { return "scripted"; }
};

// Hex text ("0a ff 03") to bytes.
inline std::vector<uint8_t> hex(const std::string& text) {
    std::vector<uint8_t> out;
    // The condition comes down to i < text.size(). Each step skips spaces and reads the next two
    // characters as one byte, so "0a ff 03" gives 0x0a, 0xff, 0x03.
    for (size_t i = 0; i + 1 < text.size() + 1;) {
        while (i < text.size() && text[i] == ' ') ++i;
        // Stops once only spaces were left.
        if (i + 1 >= text.size() + 1 || i >= text.size()) break;
        out.push_back(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return out;
}

}  // namespace norvane::test
