#pragma once
// What the benchmarks against the virtual amplifier share: a controller connected to one, and
// the timing of single exchanges.

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "control/EqualizerManager.h"
#include "control/MessagePump.h"
#include "control/QuietView.h"
#include "device/DeviceLink.h"
#include "emu/VirtualBackend.h"

namespace norvane::bench {

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point start, Clock::time_point end = Clock::now()) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// The median time of one exchange (a getter and its answer) over 40 of them.
inline double medianRoundTripMs(DeviceLink& link) {
    std::vector<double> samples;
    for (int i = 0; i < 40; ++i) {
        const auto start = Clock::now();
        link.Get_Source();
        samples.push_back(msSince(start));
    }
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

// A controller on a virtual amplifier with `latency` per report, connected and read back.
struct ConnectedAmplifier {
    explicit ConnectedAmplifier(std::chrono::milliseconds latency)
        : amp(withLatency(latency)),
          manager(std::make_shared<emu::VirtualBackend>(amp), view),
          pump(manager) {
        ConnectAndSync(manager, pump, std::chrono::minutes(2));
    }
    static std::shared_ptr<emu::VirtualAmplifier> withLatency(std::chrono::milliseconds latency) {
        auto amp = std::make_shared<emu::VirtualAmplifier>();
        amp->setLatency(latency);
        return amp;
    }

    std::shared_ptr<emu::VirtualAmplifier> amp;
    QuietView view;
    EqualizerManager manager;
    MessagePump pump;
};

}  // namespace norvane::bench
