/*
 * Supplies the default centre frequencies for a row of EQ bands and resets bands to them.
 * setDefaultBands picks a table through defaultBandFrequencies and writes flat, enabled bands from
 * it.
 */
#include "model/EqBand.h"

#include <algorithm>
#include <array>

namespace norvane {
namespace {

constexpr std::array<int32_t, 11> kFreq11 = {20,   40,   80,   160,   315,  630,
                                             1250, 2500, 5000, 10000, 20000};
constexpr std::array<int32_t, 21> kFreq21 = {20,   28,   40,   56,   80,    112,   160,
                                             220,  315,  450,  630,  890,   1250,  1800,
                                             2500, 3600, 5000, 7100, 10000, 14000, 20000};
constexpr std::array<int32_t, 31> kFreq31 = {
    20,  25,   31,   40,   50,   63,   80,   100,  125,  160,  200,  250,   315,   400,   500,  630,
    800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};

}  // namespace

std::span<const int32_t> defaultBandFrequencies(int bandCount) {
    // A count of zero or below also lands here, so such a caller gets the 11-value table.
    if (bandCount <= 11) return kFreq11;
    if (bandCount <= 21) return kFreq21;
    return kFreq31;
}

void setDefaultBands(std::span<EqBand> bands, int bandCount) {
    if (bandCount <= 0) return;
    const std::span<const int32_t> freqs = defaultBandFrequencies(bandCount);
    // The minimum keeps writes inside both the caller's row and the table. A bandCount of 15 on a
    // 31-band row uses the 21-value table and writes 15 bands, the last at 2500 Hz; a bandCount of
    // 40 writes only 31.
    const size_t n = std::min({static_cast<size_t>(bandCount), bands.size(), freqs.size()});
    for (size_t b = 0; b < n; ++b) {
        bands[b] = EqBand{0.0f, kDefaultEqFactor, freqs[b], true};
    }
}

}  // namespace norvane
