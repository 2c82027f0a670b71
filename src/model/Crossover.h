#pragma once
// The crossover of an output channel: a high-pass and a low-pass filter.
//
// A CrossoverFilter only changes through its setters, which hold these rules:
//  - fs outside 20..20000 Hz is stored as the nearest limit (a low-pass read as 25000 Hz stays
//    the widest low-pass, 20000 Hz, rather than one at 20 Hz that would silence the output);
//  - type outside 1..3 is stored as 1;
//  - a negative slope is stored as 0, and writing the slope also sets bypass (1 when the slope
//    is 0, else 0);
//  - bypass may be written by itself.
// So fs, type and slope are always in range, whoever wrote them; bypass is the one value that
// may disagree with the slope (a profile file can store slope 0 with bypass 0), and the curve
// math decides on bypass alone.

#include <cstdint>

namespace norvane {

inline constexpr int32_t kMinCrossoverFreq = 20;
inline constexpr int32_t kMaxCrossoverFreq = 20000;

// Crossover filter types.
inline constexpr int32_t kFilterButterworth = 1;
inline constexpr int32_t kFilterLinkwitzRiley = 2;
inline constexpr int32_t kFilterBessel = 3;

class CrossoverFilter {
public:
    // {20 Hz, Butterworth, slope 0, bypassed}.
    constexpr CrossoverFilter() = default;
    // A filter written through the rules (bypass follows the slope).
    constexpr CrossoverFilter(int32_t fs, int32_t type, int32_t slope) {
        setFs(fs);
        setType(type);
        setSlope(slope);
    }
    // A filter as it was stored (profile file, saved record): fs, type and slope go through
    // their range rules, bypass is kept as given even where it disagrees with the slope.
    static constexpr CrossoverFilter restore(int32_t fs, int32_t type, int32_t slope,
                                             int32_t bypass) {
        CrossoverFilter f(fs, type, slope);
        f.setBypass(bypass);
        return f;
    }

    constexpr int32_t fs() const { return mFs; }
    constexpr int32_t type() const { return mType; }
    constexpr int32_t slope() const { return mSlope; }    // filter order, 0 = off
    constexpr int32_t bypass() const { return mBypass; }  // 1 = filter off

    constexpr void setFs(int32_t fs) {
        mFs = fs < kMinCrossoverFreq   ? kMinCrossoverFreq
              : fs > kMaxCrossoverFreq ? kMaxCrossoverFreq
                                       : fs;
    }
    constexpr void setType(int32_t type) {
        mType = (type < kFilterButterworth || type > kFilterBessel) ? kFilterButterworth : type;
    }
    constexpr void setSlope(int32_t slope) {
        mSlope = slope < 0 ? 0 : slope;
        mBypass = mSlope == 0 ? 1 : 0;
    }
    constexpr void setBypass(int32_t bypass) { mBypass = bypass; }

    constexpr bool operator==(const CrossoverFilter&) const = default;

private:
    int32_t mFs = kMinCrossoverFreq;
    int32_t mType = kFilterButterworth;
    int32_t mSlope = 0;
    int32_t mBypass = 1;
};

struct Crossover {
    // Which filters were active when the crossover was built for a role: 1 = high-pass,
    // 2 = low-pass, 3 = both (band-pass), 0 = neither. Slope edits leave it as it is; files
    // carry it.
    int32_t bpType = 0;
    CrossoverFilter hp{};
    CrossoverFilter lp{kMaxCrossoverFreq, kFilterButterworth, 0};

    // bpType as it follows from the current slopes.
    constexpr int32_t slopeBpType() const {
        return (hp.slope() != 0 ? 1 : 0) + (lp.slope() != 0 ? 2 : 0);
    }

    constexpr bool operator==(const Crossover&) const = default;
};

}  // namespace norvane
