#pragma once
// Timing of single exchanges with the amplifier, shared by the link benchmarks.

#include <algorithm>
#include <chrono>
#include <vector>

#include "device/DeviceLink.h"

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

}  // namespace norvane::bench
