#pragma once
// The 31 band centres of a graphic equalizer (ISO third octaves), for the benchmarks' channels.

#include <array>

namespace bench {

inline constexpr std::array<int, 31> kBandFreqs = {
    20,  25,   31,   40,   50,   63,   80,   100,  125,  160,  200,  250,   315,   400,   500,  630,
    800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};

}  // namespace bench
